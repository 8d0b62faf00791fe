#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace trialdesk {

// Puts `text` on the clipboard as Unicode text, in place of what was
// there; false when the clipboard could not be had.
bool put_on_clipboard(HWND owner, std::wstring_view text);

// The clipboard's Unicode text; empty when it holds none.
std::wstring clipboard_text(HWND owner);

}  // namespace trialdesk
