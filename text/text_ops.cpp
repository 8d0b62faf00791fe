#include "text/text_ops.h"

#include <limits>
#include <string_view>

#include "text/gbk_search.h"

namespace trialdesk {

namespace {

constexpr std::uint8_t kFullWidthRow = 0xA3;   // 0xA3 0xA1..0xFE: full-width ASCII
constexpr std::uint8_t kSymbolRow = 0xA1;      // 0xA1 0xA1: full-width space

std::uint8_t byte_at(std::string_view text, std::size_t pos) {
    return static_cast<std::uint8_t>(text[pos]);
}

// Length of the character starting at `pos`: two for a lead byte with a
// byte after it, otherwise one.
std::size_t char_length(std::string_view text, std::size_t pos) {
    return byte_at(text, pos) >= 0x80 && pos + 1 < text.size() ? 2 : 1;
}

bool is_blank_at(std::string_view text, std::size_t pos) {
    if (text[pos] == ' ') return true;
    return pos + 1 < text.size() && byte_at(text, pos) == kSymbolRow && byte_at(text, pos + 1) == kSymbolRow;
}

// The character at `pos` as text_to_int reads it: full-width ASCII as ASCII,
// the full-width space as a space, any other two-byte character as a byte
// that is neither blank, sign nor digit.
char number_char_at(std::string_view text, std::size_t pos) {
    const std::uint8_t lead = byte_at(text, pos);
    if (lead < 0x80) return static_cast<char>(lead);
    if (pos + 1 >= text.size()) return '\x80';
    const std::uint8_t trail = byte_at(text, pos + 1);
    if (lead == kFullWidthRow && trail >= 0xA1 && trail <= 0xFE) return static_cast<char>(trail - 0x80);
    if (lead == kSymbolRow && trail == kSymbolRow) return ' ';
    return '\x80';
}

bool is_c_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

TextPos find_text(const GbkText& text, const GbkText& sub, TextPos start, bool ignore_case) {
    if (start < 1) start = 1;
    const auto from = static_cast<std::size_t>(start - 1);
    if (from >= text.size()) return -1;
    GbkSearch search(text.view(), sub.view(), ignore_case);
    const std::size_t at = search.next(from);
    return at == GbkSearch::npos ? -1 : static_cast<TextPos>(at) + 1;
}

GbkText mid_text(const GbkText& text, TextPos start, TextPos length) {
    if (start < 1 || length < 1 || static_cast<std::size_t>(start) > text.size()) return {};
    return GbkText(text.view().substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length)));
}

// Only the two ends are looked at: the leading blanks forward from the
// start, the trailing ones forward from the last character boundary before
// the closing run of 0x20 and 0xA1 bytes. Walking the whole content instead
// made trimming the dearest step of extract_all_between on listing pages.
GbkText trim_spaces(const GbkText& text) {
    const std::string_view s = text.view();
    std::size_t first = 0;  // start of the first non-blank character
    while (first < s.size() && is_blank_at(s, first)) first += char_length(s, first);
    if (first == s.size()) return {};

    // Every blank at the end lies in the final run of 0x20 and 0xA1 bytes.
    std::size_t tail = s.size();
    while (tail > first && (s[tail - 1] == ' ' || byte_at(s, tail - 1) == kSymbolRow)) --tail;
    // The byte before that run is neither, so the character holding it is
    // no blank. Whether `tail` starts a character depends on the high bytes
    // in front of it: behind a byte below 0x80 (or at `first`) they pair up.
    std::size_t run_start = tail;
    while (run_start > first && byte_at(s, run_start - 1) >= 0x80) --run_start;
    std::size_t pos = (tail - run_start) % 2 == 0 ? tail : tail - 1;

    std::size_t end = pos;  // end of the last non-blank character
    while (pos < s.size()) {
        const std::size_t len = char_length(s, pos);
        if (!is_blank_at(s, pos)) end = pos + len;
        pos += len;
    }
    if (first == 0 && end == s.size()) return text;
    return GbkText(s.substr(first, end - first));
}

GbkText remove_spaces(const GbkText& text) {
    const std::string_view s = text.view();
    std::string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t len = char_length(s, pos);
        if (!is_blank_at(s, pos)) out.append(s.substr(pos, len));
        pos += len;
    }
    return GbkText(std::move(out));
}

GbkText replace_text(const GbkText& text, const GbkText& sub, const GbkText& replacement,
                     bool case_sensitive) {
    const std::string_view s = text.view();
    GbkSearch search(s, sub.view(), !case_sensitive);
    std::string out;
    std::size_t copied = 0;
    for (std::size_t at = search.next(0); at != GbkSearch::npos; at = search.next(copied)) {
        out.append(s.substr(copied, at - copied));
        out.append(replacement.view());
        copied = at + sub.size();
    }
    if (copied == 0) return text;
    out.append(s.substr(copied));
    return GbkText(std::move(out));
}

std::int32_t text_to_int(const GbkText& text) {
    const std::string_view s = text.view();
    std::size_t pos = 0;
    while (pos < s.size() && is_c_space(number_char_at(s, pos))) pos += char_length(s, pos);
    bool negative = false;
    if (pos < s.size()) {
        const char sign = number_char_at(s, pos);
        if (sign == '+' || sign == '-') {
            negative = sign == '-';
            pos += char_length(s, pos);
        }
    }
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    while (pos < s.size()) {
        const char c = number_char_at(s, pos);
        if (c < '0' || c > '9') break;
        if (value < kLimit) value = value * 10 + (c - '0');
        pos += char_length(s, pos);
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

GbkText bytes_to_text(const ByteBuffer& bytes) {
    return GbkText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

TextList split_text(const GbkText& text, const GbkText& separator) {
    TextList pieces;
    const std::string_view s = text.view();
    if (s.empty()) return pieces;
    GbkSearch search(s, separator.view(), false);
    std::size_t piece_start = 0;
    for (std::size_t at = search.next(0); at != GbkSearch::npos; at = search.next(piece_start)) {
        pieces.emplace_back(s.substr(piece_start, at - piece_start));
        piece_start = at + separator.size();
    }
    if (piece_start < s.size()) pieces.emplace_back(s.substr(piece_start));
    return pieces;
}

}  // namespace trialdesk
