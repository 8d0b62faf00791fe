#include "shell/win32/drain_window.h"

#include <utility>

namespace trialdesk {

namespace {

constexpr wchar_t kDrainWindowClass[] = L"TrialDeskDrain";
constexpr UINT kDrainMessage = WM_APP + 1;

void register_drain_class() {
    static const bool registered = [] {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof(window_class);
        window_class.lpszClassName = kDrainWindowClass;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.lpfnWndProc = DefWindowProcW;  // replaced per window
        return RegisterClassExW(&window_class) != 0;
    }();
    (void)registered;
}

}  // namespace

DrainWindow::DrainWindow(std::function<void()> drain) : drain_(std::move(drain)) {
    register_drain_class();
    window_.reset(CreateWindowExW(0, kDrainWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr));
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
