#pragma once

#include <windows.h>

#include "text/gbk_text.h"

namespace trialdesk {

// Opens a web page in the user's default browser. Only an http or https
// address goes to the shell: an address from a page must never start a
// program or open a file. When no browser opens it, a message box says so
// and the address goes on the clipboard.
void open_in_browser(const GbkText& url, HWND parent);

}  // namespace trialdesk
