#include "shell/win32/browser.h"

#include <shellapi.h>

#include <string>

#include "shell/win32/clipboard.h"
#include "shell/win32/wide_text.h"

namespace trialdesk {

namespace {

bool is_web_address(const std::wstring& url) {
    const auto starts = [&url](std::wstring_view prefix) {
        return url.size() > prefix.size() && CompareStringOrdinal(url.data(), static_cast<int>(prefix.size()),
                                                                  prefix.data(), static_cast<int>(prefix.size()),
                                                                  TRUE) == CSTR_EQUAL;
    };
    return starts(L"http://") || starts(L"https://");
}

}  // namespace

void open_in_browser(const GbkText& url, HWND parent) {
    const std::wstring address = to_wide(url);
    if (is_web_address(address)) {
        // Above 32: the shell found a program for it.
        const auto result = reinterpret_cast<INT_PTR>(
            ShellExecuteW(parent, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
        if (result > 32) return;
    }
    put_on_clipboard(parent, address);
    const std::wstring message = to_wide(u8"没有能打开网页的浏览器。地址已复制到剪贴板：\n") + address;
    MessageBoxW(parent, message.c_str(), to_wide(u8"打开网页").c_str(), MB_OK | MB_ICONWARNING);
}

}  // namespace trialdesk
