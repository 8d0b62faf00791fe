#include "text/gbk_search.h"

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/find_bytes.h"

namespace trialdesk {

namespace {

std::uint8_t byte_at(std::string_view text, std::size_t pos) {
    return static_cast<std::uint8_t>(text[pos]);
}

bool is_letter(std::uint8_t b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

bool has_letter(std::string_view text) {
    for (char c : text)
        if (is_letter(static_cast<std::uint8_t>(c))) return true;
    return false;
}

// Candidates for a case-folded match: positions whose first and last byte
// agree with the needle's, letters compared with bit 0x20 set (which maps
// exactly 'A' and 'a' onto 'a'). Sixteen positions are tested at a time;
// each candidate is then confirmed byte by byte.
std::size_t find_folded(std::string_view text, std::size_t from, std::string_view needle) {
    const std::size_t n = needle.size();
    if (text.size() < n || from > text.size() - n) return GbkSearch::npos;
    const std::uint8_t first = byte_at(needle, 0);
    const std::uint8_t last = byte_at(needle, n - 1);
    const std::uint8_t first_or = is_letter(first) ? 0x20 : 0;
    const std::uint8_t last_or = is_letter(last) ? 0x20 : 0;
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i first_mask = _mm_set1_epi8(static_cast<char>(first_or));
    const __m128i first_want = _mm_set1_epi8(static_cast<char>(first | first_or));
    const __m128i last_mask = _mm_set1_epi8(static_cast<char>(last_or));
    const __m128i last_want = _mm_set1_epi8(static_cast<char>(last | last_or));
    const char* data = text.data();
    for (; i + n - 1 + 16 <= text.size(); i += 16) {
        const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + n - 1));
        const __m128i head_hit = _mm_cmpeq_epi8(_mm_or_si128(head, first_mask), first_want);
        const __m128i tail_hit = _mm_cmpeq_epi8(_mm_or_si128(tail, last_mask), last_want);
        auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(head_hit, tail_hit)));
        while (hits != 0) {
            const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(hits));
            if (equal_ignoring_case(text, at, needle)) return at;
            hits &= hits - 1;
        }
    }
#endif
    for (; i + n <= text.size(); ++i) {
        if ((byte_at(text, i) | first_or) == (first | first_or) && equal_ignoring_case(text, i, needle))
            return i;
    }
    return GbkSearch::npos;
}

}  // namespace

bool equal_ignoring_case(std::string_view text, std::size_t pos, std::string_view needle) {
    if (pos > text.size() || text.size() - pos < needle.size()) return false;
    for (std::size_t j = 0; j < needle.size();) {
        const std::uint8_t want = byte_at(needle, j);
        const std::uint8_t have = byte_at(text, pos + j);
        if (want >= 0x80) {
            // A two-byte character: both bytes exactly.
            if (have != want) return false;
            if (j + 1 < needle.size() && byte_at(text, pos + j + 1) != byte_at(needle, j + 1))
                return false;
            j += 2;
            continue;
        }
        if (have != want && !(is_letter(want) && (have | 0x20) == (want | 0x20))) return false;
        ++j;
    }
    return true;
}

GbkSearch::GbkSearch(std::string_view text, std::string_view needle, bool ignore_case)
    : text_(text), needle_(needle), fold_(ignore_case && has_letter(needle)) {}

std::size_t GbkSearch::next(std::size_t from) {
    if (needle_.empty()) return npos;
    for (;;) {
        const std::size_t at = next_candidate(from);
        if (at == npos || starts_character(at)) return at;
        from = at + 1;
    }
}

std::size_t GbkSearch::next_candidate(std::size_t from) const {
    return fold_ ? find_folded(text_, from, needle_) : find_bytes(text_, from, needle_);
}

// A byte below 0x80 is a character or ends one, so the byte after it starts
// a character. Behind such a byte (or a boundary known from before) every
// byte of 0x80 or above pairs up with the next, so `pos` starts a character
// exactly when the run of high bytes in front of it has even length.
bool GbkSearch::starts_character(std::size_t pos) {
    if (pos < known_boundary_) known_boundary_ = 0;
    std::size_t run_start = pos;
    while (run_start > known_boundary_ && byte_at(text_, run_start - 1) >= 0x80) --run_start;
    const bool boundary = (pos - run_start) % 2 == 0;
    known_boundary_ = boundary ? pos : pos - 1;
    if (!boundary) return false;
    // A lead byte with nothing after it is no character: the scan ends there.
    return !(pos + 1 == text_.size() && byte_at(text_, pos) >= 0x80);
}

}  // namespace trialdesk
