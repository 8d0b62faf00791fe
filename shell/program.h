#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "http/cookie_jar.h"
#include "service/apply_record.h"
#include "service/auto_apply.h"
#include "service/endpoints.h"
#include "service/ui_queue.h"
#include "service/window_ops.h"
#include "service/worker_runs.h"
#include "shell/run_notice.h"

namespace trialdesk {

// What the program is beyond its window, the same whatever toolkit draws
// the window: the service's settings, the signed-in session, the apply
// totals, the hand-off queue, the collect and apply runs, and what each of
// the window's events does with them. A toolkit builds the window, routes
// its events here and carries the queue's operations out on its UI thread
// (drain) when the queue's wake-up says so.
//
// What a toolkit gives the program beyond the service's settings.
struct ProgramSetup {
    // Where the record of applications is kept (default_record_file());
    // empty: none is kept.
    std::filesystem::path record_file;
    // The desktop notifications at the end of a run; it outlives the
    // program. None: no notice.
    DesktopNotifier* notifier = nullptr;
};

// The record file in the platform's place for application data; empty when
// the platform names none.
std::filesystem::path default_record_file();

// Closing stops the runs, abandons every request in flight and closes the
// queue, so that each run ends at once whatever its server does.
// Destroying the Program (after the window is gone) makes the same stops
// for a window that was never closed, then waits for every run to end.
class Program {
public:
    // Reads the record of applications.
    explicit Program(Endpoints endpoints, ProgramSetup setup = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    const Endpoints& endpoints() const { return endpoints_; }
    UiQueue& queue() { return queue_; }
    WorkerRuns& collect_runs() { return collect_runs_; }
    WorkerRuns& apply_runs() { return apply_runs_; }
    const SessionCookieJar& jar() const { return jar_; }
    // Read only once the apply runs have ended (the apply worker changes them).
    const ApplyTotals& totals() const { return totals_; }
    // The record of applications (thread-safe), for the record window.
    ApplyRecord& record() { return record_; }

    // The window's events, each on the UI thread. Once the window is
    // created, the status bar's totals say in their tool tips when the
    // record cannot be kept.
    void window_created(WindowOps& window);
    void login_clicked(WindowOps& window);
    void list_clicked(WindowOps& window);
    void item_page_pressed(const WindowOps& window, const std::function<void(const GbkText& url)>& open_in_browser);
    void collect_clicked(WindowOps& window);
    void apply_clicked(WindowOps& window);
    // The record window forgot the record: the rows lose their "已申请" marks.
    void record_forgotten(WindowOps& window);
    // The window is about to go: every run is asked to stop, every request
    // in flight ends and the queue closes. Gives the page to open in the
    // browser the first time; nothing after that.
    std::optional<GbkText> closing();

    // Carries out the operations that workers handed over while the call
    // began (later ones wait for the next call, so that the window's own
    // events get their turn). Gives whether more are waiting.
    bool drain(WindowOps& window);

private:
    void stop_everything();

    Endpoints endpoints_;
    // The signed-in session: every sign-in and apply request sends and
    // updates it; it lives as long as the program and is never stored.
    SessionCookieJar jar_;
    // The apply totals, which only grow while the program runs. Like the
    // jar, they outlive every run.
    ApplyTotals totals_;
    // Every application, kept between runs of the program; the runs append
    // to it and read it.
    ApplyRecord record_;
    DesktopNotifier* notifier_ = nullptr;
    UiQueue queue_;
    WorkerRuns collect_runs_{queue_};
    WorkerRuns apply_runs_{queue_};
    bool closed_ = false;
};

}  // namespace trialdesk
