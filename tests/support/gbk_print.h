#pragma once

#include <ostream>

#include "text/gbk_text.h"

namespace trialdesk {

// GoogleTest shows a GbkText in failure messages as its bytes, escaped,
// instead of the object's raw memory.
inline void PrintTo(const GbkText& text, std::ostream* out) {
    *out << '"';
    for (const char c : text.bytes()) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\r') {
            *out << "\\r";
        } else if (byte == '\n') {
            *out << "\\n";
        } else if (byte == '"' || byte == '\\') {
            *out << '\\' << c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            constexpr char kHex[] = "0123456789ABCDEF";
            *out << "\\x" << kHex[byte >> 4] << kHex[byte & 0xF];
        } else {
            *out << c;
        }
    }
    *out << '"';
}

}  // namespace trialdesk
