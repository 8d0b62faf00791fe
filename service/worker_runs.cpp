#include "service/worker_runs.h"

#include <memory>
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
    // The previous run's thread stays reachable from here until the new
    // thread owns it: when no thread can be made, it goes back to current_
    // rather than being destroyed on this (the UI) thread, which would join it.
    auto previous = std::make_shared<std::jthread>(std::move(current_));
    try {
        current_ = std::jthread([&queue = queue_, previous, body = std::move(body)](std::stop_token stop) {
            if (previous->joinable()) previous->join();
            if (stop.stop_requested()) return;
            RunContext context(queue, stop);
            body(context);
        });
    } catch (const std::system_error&) {
        // No thread: nothing new runs. The caption shows the running state
        // until the next click takes the stop branch.
        current_ = std::move(*previous);
    }
}

void WorkerRuns::request_stop() {
    current_.request_stop();
}

}  // namespace trialdesk
