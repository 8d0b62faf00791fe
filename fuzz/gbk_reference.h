#pragma once

#include <cstddef>
#include <cstdlib>
#include <string_view>
#include <vector>

// Plain, slow restatements of the GBK text rules, written apart from the
// program's fast search, for the fuzz targets to check the program against.
namespace trialdesk::fuzzing {

// A fuzz target's assertion: a failure is a finding.
inline void check(bool holds) {
    if (!holds) std::abort();
}

inline bool high(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Where a match may start: at the first byte of every character. A byte of
// 0x80 or above starts a pair with the byte after it; one standing last has
// no partner and starts nothing.
inline std::vector<bool> match_starts(std::string_view text) {
    std::vector<bool> starts(text.size() + 1, false);
    std::size_t i = 0;
    while (i < text.size()) {
        if (high(text[i])) {
            if (i + 1 >= text.size()) break;
            starts[i] = true;
            i += 2;
        } else {
            starts[i] = true;
            i += 1;
        }
    }
    return starts;
}

inline char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `needle` stands at `pos`: pairs byte for byte, single ASCII bytes
// folded when asked.
inline bool matches_at(std::string_view text, std::size_t pos, std::string_view needle, bool ignore_case) {
    if (pos + needle.size() > text.size()) return false;
    for (std::size_t k = 0; k < needle.size();) {
        if (high(needle[k])) {
            const std::size_t width = k + 1 < needle.size() ? 2 : 1;
            if (text.substr(pos + k, width) != needle.substr(k, width)) return false;
            k += width;
        } else {
            const char a = text[pos + k];
            const char b = needle[k];
            if (ignore_case ? fold(a) != fold(b) : a != b) return false;
            k += 1;
        }
    }
    return true;
}

// 0-based offset of the first match at or after `from`, npos if none.
inline std::size_t find_reference(std::string_view text, std::string_view needle, std::size_t from,
                                  bool ignore_case) {
    const std::vector<bool> starts = match_starts(text);
    for (std::size_t pos = from; pos + needle.size() <= text.size(); ++pos)
        if (starts[pos] && matches_at(text, pos, needle, ignore_case)) return pos;
    return std::string_view::npos;
}

// Where the last character starts; npos for the empty text.
inline std::size_t last_character(std::string_view text) {
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); i += high(text[i]) && i + 1 < text.size() ? 2 : 1) last = i;
    return last;
}

// Whether a blank, the ASCII space or the full-width pair, starts at `pos`.
inline bool is_blank_at(std::string_view text, std::size_t pos) {
    if (text[pos] == ' ') return true;
    return pos + 1 < text.size() && text[pos] == '\xA1' && text[pos + 1] == '\xA1';
}

}  // namespace trialdesk::fuzzing
