#pragma once

#include <memory>

#include <QObject>

#include "http/cookie_jar.h"
#include "service/auto_apply.h"
#include "service/endpoints.h"
#include "service/ui_queue.h"
#include "service/worker_runs.h"
#include "shell/drain_target.h"

namespace trialdesk {

class MainWindow;

// The program's life around its window: builds the window in its initial
// state and shows it, carries the workers' handed-over operations out on
// the UI thread, starts and stops the collect and apply runs, and shuts
// down when the window closes.
//
// Closing the window stops the runs, abandons every request in flight and
// closes the hand-off queue, so that each run ends at once whatever its
// server does. Destroying the App is the exit clean-up: the same stops
// (for a window that was never closed), then the window goes, then the
// runs, whose destructors wait for every run to end.
class App {
public:
    explicit App(Endpoints endpoints);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    MainWindow& window() { return *window_; }
    UiQueue& queue() { return queue_; }
    WorkerRuns& collect_runs() { return collect_runs_; }
    WorkerRuns& apply_runs() { return apply_runs_; }
    const Endpoints& endpoints() const { return endpoints_; }
    const SessionCookieJar& jar() const { return jar_; }
    // Read only once the apply runs have ended (the apply worker changes them).
    const ApplyTotals& totals() const { return totals_; }

private:
    void schedule_drain();
    void drain();
    void shut_down();
    void stop_everything();

    Endpoints endpoints_;
    // The signed-in session: every sign-in and apply request sends and
    // updates it; it lives as long as the program and is never stored.
    SessionCookieJar jar_;
    // The apply totals, which only grow while the program runs. Like the
    // jar, they outlive every run.
    ApplyTotals totals_;
    UiQueue queue_;
    // Receives the queued drains. It outlives the runs, so a worker that
    // wakes the UI thread while the window is being torn down still posts
    // to a live object; the drain then finds the queue closed.
    DrainTarget drain_target_{[this] { drain(); }};
    WorkerRuns collect_runs_{queue_};
    WorkerRuns apply_runs_{queue_};
    std::unique_ptr<MainWindow> window_;
    bool shut_down_ = false;
};

}  // namespace trialdesk
