/*
 * Opens a web address through a replaceable pair of BrowserCalls. The standard pair launches
 * through ShellExecuteW and warns in a message box. open_in_browser chooses between launching the
 * address and copying it to the clipboard.
 */
#include "shell/win32/browser.h"

#include <shellapi.h>

#include "shell/browser_address.h"
#include "shell/win32/clipboard.h"
#include "shell/win32/wide_text.h"

namespace trialdesk {

BrowserCalls standard_browser_calls() {
    return {
        .launch =
            [](HWND parent, const std::wstring& address) {
                // Above 32: the shell found a program for it.
                return reinterpret_cast<INT_PTR>(ShellExecuteW(parent, L"open", address.c_str(), nullptr, nullptr,
                                                               SW_SHOWNORMAL)) > 32;
            },
        .tell =
            [](HWND parent, const std::wstring& message) {
                MessageBoxW(parent, message.c_str(), to_wide(u8"打开网页").c_str(), MB_OK | MB_ICONWARNING);
            },
    };
}

void open_in_browser(const GbkText& url, HWND parent, const BrowserCalls& calls) {
    const std::wstring address = to_wide(url);
    const bool openable = is_openable_web_address(url);
    // launch is called only for an address that passed is_openable_web_address; a refused address
    // never reaches the shell.
    if (openable && calls.launch(parent, address)) return;
    // Reached both by an address that is not openable and by one the shell found no program for.
    put_on_clipboard(parent, address);
    // The wording depends on which of the two cases failed; the address follows after a line
    // break.
    calls.tell(parent, to_wide(openable ? u8"没有能打开网页的浏览器。地址已复制到剪贴板：\n"
                                        : u8"这个地址不能直接打开。地址已复制到剪贴板：\n") +
                           address);
}

}  // namespace trialdesk
