#include "shell/win32/window_class.h"

namespace trialdesk {

void register_window_class(const wchar_t* name, bool framed) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpszClassName = name;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpfnWndProc = DefWindowProcW;
    if (framed) {
        window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
        window_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        // The program's icon, resource 1, when the program carries one.
        window_class.hIcon = LoadIconW(window_class.hInstance, MAKEINTRESOURCEW(1));
    }
    // Fails harmlessly when the class is there already.
    RegisterClassExW(&window_class);
}

}  // namespace trialdesk
