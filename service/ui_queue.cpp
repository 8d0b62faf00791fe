/*
 * Implements the hand-off queue. Workers post under the mutex. The UI thread takes the operations
 * one at a time and runs or drops each outside the lock. Closing swaps out whatever is pending and
 * drops it.
 */
#include "service/ui_queue.h"

namespace trialdesk {

void UiQueue::set_wakeup(std::function<void()> wakeup) {
    std::lock_guard lock(mutex_);
    wakeup_ = std::move(wakeup);
}

void UiQueue::post(std::shared_ptr<UiOperation> operation) {
    std::function<void()> wakeup;
    {
        std::lock_guard lock(mutex_);
        if (!closed_) {
            pending_.push_back(std::move(operation));
            // Only the change from empty to one wakes the UI side; the drain it schedules reports
            // leftovers, so later posts need no wake-up of their own.
            if (pending_.size() == 1) wakeup = wakeup_;
        }
    }
    // push_back moved from operation, so a pointer still set here was refused. Dropping it outside
    // the lock lets drop() take the run's own lock.
    if (operation) {  // not queued: the queue is closed
        operation->drop();
        return;
    }
    queued_.notify_all();
    if (wakeup) wakeup();
}

bool UiQueue::drain(WindowOps& window) {
    std::size_t budget;
    {
        std::lock_guard lock(mutex_);
        // Fixed at the start, so operations posted during this drain wait for the next one.
        budget = pending_.size();
    }
    for (; budget > 0; --budget) {
        std::shared_ptr<UiOperation> operation;
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty()) return false;
            operation = std::move(pending_.front());
            pending_.pop_front();
        }
        // Dropping a stopped run's operation still marks its hand-off done.
        if (operation->run_stopped())
            operation->drop();
        else
            operation->run(window);
    }
    std::lock_guard lock(mutex_);
    return !pending_.empty();
}

bool UiQueue::wait_for_work(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // When the queue is closed with nothing pending, this gives false.
    return queued_.wait_for(lock, timeout, [this] { return !pending_.empty() || closed_; }) &&
           !pending_.empty();
}

void UiQueue::close() {
    std::deque<std::shared_ptr<UiOperation>> dropped;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        dropped.swap(pending_);
        wakeup_ = nullptr;
    }
    for (auto& operation : dropped) operation->drop();
    queued_.notify_all();
}

}  // namespace trialdesk
