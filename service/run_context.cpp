#include "service/run_context.h"

namespace trialdesk {

WaitResult RunContext::wait_unless_stopped(std::int32_t ms) const {
    if (wait_observer_) wait_observer_(ms);
    if (stop_requested()) return WaitResult::stopped;
    if (ms <= 0) return WaitResult::elapsed;
    std::mutex mutex;
    std::condition_variable_any never_notified;
    std::unique_lock lock(mutex);
    never_notified.wait_for(lock, stop_, std::chrono::milliseconds(ms), [] { return false; });
    return stop_requested() ? WaitResult::stopped : WaitResult::elapsed;
}

}  // namespace trialdesk
