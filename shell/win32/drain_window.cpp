/*
 * Wakes the UI thread on behalf of workers. schedule posts a private WM_APP message to a
 * message-only window. The window's procedure finds the DrainWindow through GWLP_USERDATA and
 * calls the drain callback on the thread that created the window.
 */
#include "shell/win32/drain_window.h"

#include <utility>

#include "shell/win32/window_class.h"

namespace trialdesk {

namespace {

constexpr wchar_t kDrainWindowClass[] = L"TrialDeskDrain";
constexpr UINT kDrainMessage = WM_APP + 1;

}  // namespace

DrainWindow::DrainWindow(std::function<void()> drain) : drain_(std::move(drain)) {
    register_window_class(kDrainWindowClass, false);
    window_.reset(CreateWindowExW(0, kDrainWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr));
    // The pointer is stored before the procedure is switched in; a window whose pointer reads as
    // null only gets DefWindowProcW.
    SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DrainWindow::window_procedure));
}

void DrainWindow::schedule() {
    PostMessageW(window_.get(), kDrainMessage, 0, 0);
}

LRESULT CALLBACK DrainWindow::window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kDrainMessage) {
        if (auto* self = reinterpret_cast<DrainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA))) self->drain_();
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace trialdesk
