#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "shell/program.h"
#include "shell/remembered_choices.h"
#include "shell/win32/browser.h"
#include "shell/win32/drain_window.h"

namespace trialdesk {

class MainWindow;
class RecordWindow;

// The program's life around its Win32 window: builds the window in its
// initial state with the user's remembered choices and shows it, routes its
// events to the program, carries the workers' handed-over operations out on
// the UI thread when a worker wakes it, and shuts down when the window
// closes. Destroying the App is the exit clean-up: the runs are stopped,
// the window goes, then the program, which waits for every run to end.
class App {
public:
    struct Options {
        // Where the user's choices are kept; none: nothing is remembered.
        ChoicesStore* choices = nullptr;
        // The message loop ends (WM_QUIT) once the window is gone.
        bool quit_when_closed = false;
        // What opening a web page asks of the system; tests catch the pages
        // instead.
        BrowserCalls browser = standard_browser_calls();
        // The record of applications and the desktop notices.
        ProgramSetup setup = {};
    };
    App(Endpoints endpoints, Options options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    MainWindow& window() { return *window_; }
    Program& program() { return program_; }
    // The record window once 申请记录… opened it; null before.
    RecordWindow* record_window() { return record_window_.get(); }
    // Every message of the UI thread goes through here before it is
    // dispatched; true when the window's dialog keys took it.
    bool pre_translate(MSG& message);

private:
    void drain();
    void shut_down();
    void show_record();

    // Receives the queued drains; outlives the program's runs.
    DrainWindow drain_window_{[this] { drain(); }};
    Program program_;
    Options options_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<RecordWindow> record_window_;  // owned by the window: goes first
    bool window_gone_ = false;
};

}  // namespace trialdesk
