#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "service/run_context.h"
#include "service/ui_queue.h"

namespace trialdesk {

// The runs of one kind of worker (collect or apply). Each start makes a run
// with its own thread and stop request; the new thread first waits for the
// previous run of this kind to end, so two bodies of one kind never overlap.
// The UI thread never waits here: start() and request_stop() return at once.
// Destroying the object (at exit, after the window is gone) stops the
// current run and waits for every run to end.
class WorkerRuns {
public:
    using Body = std::function<void(RunContext&)>;

    explicit WorkerRuns(UiQueue& queue) : queue_(queue) {}
    WorkerRuns(const WorkerRuns&) = delete;
    WorkerRuns& operator=(const WorkerRuns&) = delete;
    ~WorkerRuns();

    void start(Body body);
    // Sets the current run's stop request; nothing happens without a run.
    void request_stop();
    // Waits until every run has ended, without stopping any. For the exit
    // clean-up (after the stop requests) and for tests; never while the
    // window lives.
    void join();

private:
    UiQueue& queue_;
    // The current run's thread. It owns the previous run's thread, which it
    // joins before its body starts, so this one handle reaches every run.
    std::jthread current_;
    // The current run's stop request (none before the first start).
    std::shared_ptr<RunStop> current_stop_;
};

}  // namespace trialdesk
