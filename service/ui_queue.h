#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "service/run_stop.h"
#include "service/window_ops.h"

namespace trialdesk {

// One window operation handed to the UI thread by a worker. Exactly one of
// run() or drop() is called, on the UI thread or wherever the queue closes.
// Its state is shared with the waiting worker, never borrowed from the
// worker's stack, so it stays safe to run or drop after the worker gave up.
class UiOperation {
public:
    // `stop` is the run's that posts it (none for an operation of no run).
    explicit UiOperation(std::shared_ptr<RunStop> stop) : stop_(std::move(stop)) {}
    virtual ~UiOperation() = default;
    UiOperation(const UiOperation&) = delete;
    UiOperation& operator=(const UiOperation&) = delete;

    bool run_stopped() const { return stop_ && stop_->requested(); }
    virtual void run(WindowOps& window) = 0;
    virtual void drop() = 0;

protected:
    RunStop& run_stop() const { return *stop_; }

private:
    std::shared_ptr<RunStop> stop_;
};

// The UI thread's queue of handed-over operations. Workers post; the UI
// thread carries them out one at a time, in order, between its own events,
// dropping those whose run has been stopped. Once the window is gone the
// queue is closed: what is pending and all that is posted later is dropped.
class UiQueue {
public:
    // Called from the posting thread whenever the queue turns non-empty, so
    // that the UI side can schedule a drain (the window posts an event).
    void set_wakeup(std::function<void()> wakeup);

    // Worker side.
    void post(std::shared_ptr<UiOperation> operation);

    // UI side: carries out the operations that were queued when the call
    // began (later ones wait for the next drain, so that the UI's own events
    // get their turn). Gives whether more are waiting.
    bool drain(WindowOps& window);
    // For threads that play the UI thread: waits until an operation is
    // queued or the time is up; gives whether one is queued.
    bool wait_for_work(std::chrono::milliseconds timeout);

    // The window is gone: drop everything, now and from now on.
    void close();

private:
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<std::shared_ptr<UiOperation>> pending_;
    std::function<void()> wakeup_;
    bool closed_ = false;
};

}  // namespace trialdesk
