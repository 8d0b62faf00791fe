/*
 * Implements RunContext's two pauses. Both sleep on the run's stop lock, so a stop request wakes
 * them early. Each first reports the asked length to the test observer, gives stopped at once for
 * a stop already set, and gives elapsed for zero or less. The second wait splits itself at whole
 * seconds, all measured from one fixed due time.
 */
#include "service/run_context.h"

namespace trialdesk {

WaitResult RunContext::wait_unless_stopped(std::int32_t ms) const {
    if (wait_observer_) wait_observer_(ms);
    if (stop_requested()) return WaitResult::stopped;
    if (ms <= 0) return WaitResult::elapsed;
    // The condition is always false, so only the deadline or a stop, which wait_until checks
    // itself, ends the sleep.
    stop_->wait_until(RunStop::Clock::now() + std::chrono::milliseconds(ms), [] { return false; });
    return stop_requested() ? WaitResult::stopped : WaitResult::elapsed;
}

WaitResult RunContext::wait_unless_stopped(std::int32_t ms,
                                           const std::function<bool(std::int32_t left)>& each_second) const {
    using namespace std::chrono;
    if (wait_observer_) wait_observer_(ms);
    if (stop_requested()) return WaitResult::stopped;
    if (ms <= 0) return WaitResult::elapsed;
    const auto due = RunStop::Clock::now() + milliseconds(ms);
    std::int32_t left = ms;
    for (;;) {
        // Up to the next whole second left, or to the end.
        const std::int32_t until_tick = left % 1000 == 0 ? 1000 : left % 1000;
        stop_->wait_until(due - milliseconds(left - until_tick), [] { return false; });
        if (stop_requested()) return WaitResult::stopped;
        left -= until_tick;
        if (left <= 0) return WaitResult::elapsed;
        if (!each_second(left)) return WaitResult::stopped;
    }
}

}  // namespace trialdesk
