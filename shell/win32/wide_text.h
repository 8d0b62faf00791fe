#pragma once

#include <string>
#include <string_view>

#include "text/gbk_text.h"

namespace trialdesk {

// The Win32 window's edge between the program's GBK texts and the UTF-16
// strings of the system's wide-character calls: the only place where the
// two meet.

std::wstring to_wide(const GbkText& text);
std::wstring to_wide(std::u8string_view utf8);
std::wstring utf8_to_wide(std::string_view utf8);
std::string wide_to_utf8(std::wstring_view wide);
// A character that GBK cannot hold becomes "?".
GbkText to_gbk(std::wstring_view wide);

}  // namespace trialdesk
