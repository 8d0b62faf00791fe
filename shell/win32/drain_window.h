#pragma once

#include <windows.h>

#include <functional>

#include "shell/win32/handles.h"

namespace trialdesk {

// A message-only window that carries the workers' wake-ups to the UI
// thread: schedule() may be called from any thread and posts a message;
// the UI thread's message loop then calls `drain`. It outlives the
// program's runs, so a worker that wakes the UI thread while the window is
// being torn down still posts to a live window.
class DrainWindow {
public:
    explicit DrainWindow(std::function<void()> drain);
    DrainWindow(const DrainWindow&) = delete;
    DrainWindow& operator=(const DrainWindow&) = delete;

    // Any thread.
    void schedule();

private:
    static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    std::function<void()> drain_;
    OwnedWindow window_;
};

}  // namespace trialdesk
