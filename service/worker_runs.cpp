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
    auto stop = std::make_shared<RunStop>();
    try {
        current_ = std::jthread([&queue = queue_, previous, stop, body = std::move(body)] {
            if (previous->joinable()) previous->join();
            if (stop->requested()) return;
            RunContext context(queue, stop);
            body(context);
        });
        current_stop_ = std::move(stop);
    } catch (const std::system_error&) {
        // No thread: nothing new runs. The caption shows the running state
        // until the next click takes the stop branch.
        current_ = std::move(*previous);
    }
}

void WorkerRuns::request_stop() {
    if (current_stop_) current_stop_->request();
}

}  // namespace trialdesk
