#pragma once

#include <memory>

#include <QPointer>

#include "shell/program.h"
#include "shell/qt/drain_target.h"

namespace trialdesk {

class MainWindow;
class RecordWindow;

// The program's life around its Qt window: builds the window in its
// initial state and shows it, routes its events to the program, carries the
// workers' handed-over operations out on the UI thread when a worker wakes
// it, and shuts down when the window closes. Destroying the App is the exit
// clean-up: the runs are stopped, the window goes, then the program, which
// waits for every run to end.
class App {
public:
    // `setup`: where the record of applications is kept and what notifies
    // at a run's end (main gives the platform's; by default neither).
    explicit App(Endpoints endpoints, ProgramSetup setup = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    MainWindow& window() { return *window_; }
    Program& program() { return program_; }
    UiQueue& queue() { return program_.queue(); }
    WorkerRuns& collect_runs() { return program_.collect_runs(); }
    WorkerRuns& apply_runs() { return program_.apply_runs(); }
    const Endpoints& endpoints() const { return program_.endpoints(); }
    const SessionCookieJar& jar() const { return program_.jar(); }
    // Read only once the apply runs have ended (the apply worker changes them).
    const ApplyTotals& totals() const { return program_.totals(); }
    // The record window, while it is open.
    RecordWindow* record_window() const;

private:
    void drain();
    void shut_down();
    void show_record();

    // Receives the queued drains. It outlives the program's runs, so a
    // worker that wakes the UI thread while the window is being torn down
    // still posts to a live object; the drain then finds no window.
    DrainTarget drain_target_{[this] { drain(); }};
    Program program_;
    std::unique_ptr<MainWindow> window_;
    QPointer<RecordWindow> record_window_;  // a child of the window, gone with it
};

}  // namespace trialdesk
