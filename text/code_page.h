#pragma once

#include <string>
#include <string_view>

#include "text/gbk_text.h"

namespace trialdesk {

// UTF-8 bytes (a downloaded page) to GBK. Invalid UTF-8 decodes to U+FFFD;
// a character that GBK cannot hold, U+FFFD among them, becomes "?". The
// whole input is converted, up to its first zero byte; never fails.
GbkText utf8_to_gbk(std::string_view utf8);

// The UTF-8 bytes of a GBK text, for percent-encoding and for the window.
// Bytes that are no valid GBK come out as a replacement character.
std::string gbk_to_utf8(const GbkText& text);

// A UTF-8 literal (u8"...") as the plain bytes of texts kept in UTF-8.
inline std::string utf8_bytes(std::u8string_view utf8) {
    return std::string(reinterpret_cast<const char*>(utf8.data()), utf8.size());
}

}  // namespace trialdesk
