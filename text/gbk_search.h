#pragma once

#include <cstddef>
#include <string_view>

namespace trialdesk {

// Finds one needle in one GBK text, left to right, as often as asked.
// A match only ever starts on a character boundary: never on the second
// byte of a two-byte character, nor on a lone lead byte at the very end.
// Case folding touches ASCII letters that stand as characters of their own;
// the bytes of two-byte characters always match exactly.
//
// The finder remembers the last character boundary it established, so a
// series of searches with growing start offsets costs one pass over the
// text in all, however long its runs of Chinese text are.
class GbkSearch {
public:
    static constexpr std::size_t npos = std::string_view::npos;

    GbkSearch(std::string_view text, std::string_view needle, bool ignore_case);

    // 0-based offset of the first match at or after `from`, npos if none.
    std::size_t next(std::size_t from);

private:
    std::size_t next_candidate(std::size_t from) const;
    bool starts_character(std::size_t pos);

    std::string_view text_;
    std::string_view needle_;
    bool fold_;
    std::size_t known_boundary_ = 0;
};

// Whether `text` at `pos` holds `needle`, ASCII letters of the needle's own
// one-byte characters matched in either case, two-byte characters exactly.
bool equal_ignoring_case(std::string_view text, std::size_t pos, std::string_view needle);

}  // namespace trialdesk
