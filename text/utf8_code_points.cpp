/*
 * Decodes UTF-8 strictly into code points, rejecting the whole input at the first malformed
 * sequence, and classifies code points as blank or control.
 */
#include "text/utf8_code_points.h"

namespace trialdesk {

std::optional<std::u32string> utf8_code_points(std::string_view utf8) {
    std::u32string points;
    points.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int length = 0;
        char32_t point = 0;
        char32_t least = 0;  // the smallest code point of that length: shorter forms are overlong
        if (lead < 0x80) {
            length = 1, point = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, point = lead & 0x1Fu, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, point = lead & 0x0Fu, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, point = lead & 0x07u, least = 0x10000;
        } else {
            // Continuation bytes 0x80 to 0xBF, 0xC0 and 0xC1 (which could only begin overlong
            // forms) and 0xF5 and above all land here.
            return std::nullopt;
        }
        // This is checked before the continuation loop, so the loop never reads past the end, and
        // a truncated final sequence fails.
        if (utf8.size() - i < static_cast<std::size_t>(length)) return std::nullopt;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0u) != 0x80u) return std::nullopt;
            point = (point << 6) | (next & 0x3Fu);
        }
        // E.g. E0 80 80 decodes to 0, below least 0x800, so it is overlong; ED A0 80 gives 0xD800,
        // a surrogate.
        if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return std::nullopt;
        points += point;
        i += static_cast<std::size_t>(length);
    }
    return points;
}

bool is_blank_or_control(char32_t c) {
    if (c <= 0x20 || (c >= 0x7F && c <= 0xA0)) return true;
    switch (c) {
    case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: return true;
    default: return c >= 0x2000 && c <= 0x200A;
    }
}

}  // namespace trialdesk
