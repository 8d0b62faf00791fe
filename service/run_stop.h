#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace trialdesk {

// One run's stop request, and the lock and wake-up that every wait of the
// run sleeps on: a stop wakes them all at once, as does a change made
// through change(). The waits look at the stop flag themselves rather than
// through std::stop_callback (which condition_variable_any's stop_token
// waits use): with MinGW-w64's GCC 12, a stop_callback that is removed
// after another thread ran it can wait for ever on the library's semaphore,
// which left a stopped run hanging at its pause.
class RunStop {
public:
    using Clock = std::chrono::steady_clock;

    RunStop() = default;
    RunStop(const RunStop&) = delete;
    RunStop& operator=(const RunStop&) = delete;

    void request();
    bool requested() const { return requested_.load(); }

    // Waits until `ready()` holds or the stop is requested; ready() is read
    // under the run's lock. Gives what ready() last gave.
    template <class Ready>
    bool wait(Ready ready);
    // The same wait, which also ends at `deadline`.
    template <class Ready>
    bool wait_until(Clock::time_point deadline, Ready ready);

    // Carries out `change` under the run's lock, then wakes the waits so
    // that they read their conditions again.
    template <class Change>
    void change(Change change);

private:
    std::atomic<bool> requested_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
};

template <class Ready>
bool RunStop::wait(Ready ready) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return ready() || requested(); });
    return ready();
}

template <class Ready>
bool RunStop::wait_until(Clock::time_point deadline, Ready ready) {
    std::unique_lock lock(mutex_);
    changed_.wait_until(lock, deadline, [&] { return ready() || requested(); });
    return ready();
}

template <class Change>
void RunStop::change(Change change) {
    {
        std::lock_guard lock(mutex_);
        change();
    }
    changed_.notify_all();
}

}  // namespace trialdesk
