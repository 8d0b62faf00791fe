#include "service/worker_runs.h"

#include <system_error>

namespace trialdesk {

WorkerRuns::~WorkerRuns() {
    request_stop();
    join();
}

void WorkerRuns::join() {
    if (current_.joinable()) current_.join();
}

void WorkerRuns::start(Body body) {
    std::jthread previous = std::move(current_);
    try {
        current_ = std::jthread([&queue = queue_, previous = std::move(previous),
                                 body = std::move(body)](std::stop_token stop) mutable {
            if (previous.joinable()) previous.join();
            if (stop.stop_requested()) return;
            RunContext context(queue, stop);
            body(context);
        });
    } catch (const std::system_error&) {
        // No thread: nothing runs. The caption shows the running state until
        // the next click takes the stop branch.
    }
}

void WorkerRuns::request_stop() {
    current_.request_stop();
}

}  // namespace trialdesk
