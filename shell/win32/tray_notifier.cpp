/*
 * Shows balloon notifications from a notification-area icon owned by a hidden message-only window
 * made in the constructor. The first notify() adds the icon, with the program's icon and the title
 * as its tip; if adding fails, nothing is shown and the next call tries again. Each notify() then
 * sets the balloon's title and text through NIM_MODIFY. The destructor removes the icon only if it
 * was added.
 */
#include "shell/win32/tray_notifier.h"

#include <shellapi.h>

#include <algorithm>
#include <string>

#include "shell/win32/wide_text.h"

namespace trialdesk {

namespace {

// The shell knows the icon by this id together with the owner window, so adding, changing and
// removing all use the same pair.
constexpr UINT kIconId = 1;

NOTIFYICONDATAW icon_data(HWND owner) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = owner;
    data.uID = kIconId;
    return data;
}

// Copies as much of `text` as fits, always ending in a terminator.
template <std::size_t N>
void copy_text(wchar_t (&target)[N], const std::wstring& text) {
    // Example: with N 64 and a 100-character title, 63 characters are copied and the last slot
    // gets the terminator.
    const std::size_t length = std::min(text.size(), N - 1);
    std::copy_n(text.data(), length, target);
    target[length] = L'\0';
}

}  // namespace

TrayNotifier::TrayNotifier() {
    owner_.reset(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                                 nullptr));
}

TrayNotifier::~TrayNotifier() {
    if (!shown_) return;
    NOTIFYICONDATAW data = icon_data(owner_.get());
    Shell_NotifyIconW(NIM_DELETE, &data);
}

void TrayNotifier::notify(const GbkText& title, const GbkText& text) {
    if (!owner_) return;
    NOTIFYICONDATAW data = icon_data(owner_.get());
    if (!shown_) {
        data.uFlags = NIF_ICON | NIF_TIP;
        // The program's icon, resource 1, at the notification area's size.
        data.hIcon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                                   LR_DEFAULTCOLOR | LR_SHARED));
        copy_text(data.szTip, to_wide(title));
        shown_ = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
        if (!shown_) return;
    }
    data.uFlags = NIF_INFO;
    data.dwInfoFlags = NIIF_INFO;
    copy_text(data.szInfoTitle, to_wide(title));
    copy_text(data.szInfo, to_wide(text));
    Shell_NotifyIconW(NIM_MODIFY, &data);
}

}  // namespace trialdesk
