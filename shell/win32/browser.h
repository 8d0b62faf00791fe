#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "text/gbk_text.h"

namespace trialdesk {

// What opening a page asks of the system; tests put their own in.
struct BrowserCalls {
    // Hands an address that passed the check to the shell; false when no
    // program took it.
    std::function<bool(HWND parent, const std::wstring& address)> launch;
    // Tells the user, in a message box, that the page did not open and
    // that `message` (which shows the address) is on the clipboard.
    std::function<void(HWND parent, const std::wstring& message)> tell;
};
BrowserCalls standard_browser_calls();

// Opens a web page in the user's default browser. Only a well-formed http
// or https address goes to the shell (is_openable_web_address): an address
// from a page must never start a program, open a file or add arguments to
// the browser's command line. Any other address, and one that no browser
// opens, goes on the clipboard, and a message box says so.
void open_in_browser(const GbkText& url, HWND parent, const BrowserCalls& calls = standard_browser_calls());

}  // namespace trialdesk
