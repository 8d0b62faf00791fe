/*
 * Converts text between the program's GBK byte strings, UTF-8 and the UTF-16 wide strings that
 * Win32 calls take. When every code unit is below 0x80, conversion to or from GBK copies the units
 * one to one; any other text goes through UTF-8 with gbk_to_utf8 or utf8_to_gbk. Each UTF-8
 * converter calls the system routine twice: first with no buffer to learn the length, then to fill
 * a string of exactly that size. Empty input, input too long for an int length, or a failed length
 * query gives an empty string.
 */
#include "shell/win32/wide_text.h"

#include <windows.h>

#include <algorithm>
#include <limits>

#include "text/code_page.h"

namespace trialdesk {

namespace {

bool plain_ascii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::wstring utf8_to_wide(std::string_view utf8) {
    // The system routine takes an int length, so a longer view returns empty instead of being cut
    // short by the cast below.
    if (utf8.empty() || utf8.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return {};
    const int length = static_cast<int>(utf8.size());
    // Invalid UTF-8 becomes U+FFFD (no MB_ERR_INVALID_CHARS): the window
    // shows what it can.
    const int wide_length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    if (wide_length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(wide_length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), wide_length);
    return wide;
}

std::string wide_to_utf8(std::wstring_view wide) {
    // The bound is a third of int's maximum because one UTF-16 unit makes at most three UTF-8
    // bytes, so the byte count that the first call returns also fits in an int.
    if (wide.empty() || wide.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 3)) return {};
    const int length = static_cast<int>(wide.size());
    const int utf8_length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    if (utf8_length <= 0) return {};
    std::string utf8(static_cast<std::size_t>(utf8_length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), utf8_length, nullptr, nullptr);
    return utf8;
}

std::wstring to_wide(const GbkText& text) {
    const std::string_view bytes = text.view();
    // Numbers, ids and addresses are plain ASCII, the same code units in
    // every form: the list shows many of them, so skip the converters.
    if (plain_ascii(bytes)) return std::wstring(bytes.begin(), bytes.end());
    return utf8_to_wide(gbk_to_utf8(text));
}

std::wstring to_wide(std::u8string_view utf8) {
    // char8_t and char have the same size, so the bytes are only reinterpreted, not converted.
    return utf8_to_wide(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

GbkText to_gbk(std::wstring_view wide) {
    // A wide unit below 0x80 is the same single byte in GBK, so L"1024" is narrowed unit by unit
    // to "1024".
    if (std::all_of(wide.begin(), wide.end(), [](wchar_t c) { return c < 0x80; }))
        return GbkText(std::string(wide.begin(), wide.end()));
    return utf8_to_gbk(wide_to_utf8(wide));
}

}  // namespace trialdesk
