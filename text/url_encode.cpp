/*
 * Percent-encodes a text byte by byte, optionally after converting it to UTF-8. Each byte is
 * written as itself when it is kept as safe, otherwise as a percent sign and two uppercase hex
 * digits.
 */
#include "text/url_encode.h"

#include <string>

#include "text/code_page.h"

namespace trialdesk {

namespace {

bool is_safe(unsigned char b) {
    return b == '-' || b == '.' || (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') ||
           (b >= 'a' && b <= 'z');
}

}  // namespace

GbkText url_encode(const GbkText& text, bool keep_safe, bool to_utf8) {
    if (text.empty()) return {};
    const std::string bytes = to_utf8 ? gbk_to_utf8(text) : text.bytes();
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // A byte grows to three at most, so this one reservation covers the worst case.
    out.reserve(bytes.size() * 3);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (keep_safe && is_safe(b)) {
            out.push_back(c);
        } else {
            out.push_back('%');
            // The high nibble comes first, e.g. 0xD6 gives 'D' then '6'.
            out.push_back(kHex[b >> 4]);
            out.push_back(kHex[b & 0x0F]);
        }
    }
    return GbkText(std::move(out));
}

}  // namespace trialdesk
