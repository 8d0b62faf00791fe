// find_text, replace_text and split_text against plain restatements of the
// GBK rules: every position found lies on a character boundary and really
// holds the sub-text, nothing earlier does, and replacing and splitting
// give what a plain left-to-right scan gives.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "gbk_reference.h"
#include "text/text_ops.h"

using namespace trialdesk;
using namespace trialdesk::fuzzing;

namespace {

void check_find(const GbkText& text, const GbkText& sub, TextPos start, bool ignore_case) {
    const TextPos found = find_text(text, sub, start, ignore_case);
    const std::size_t from = static_cast<std::size_t>(std::max<TextPos>(start, 1) - 1);
    const std::size_t expected =
        from > text.size() ? std::string_view::npos : find_reference(text.view(), sub.view(), from, ignore_case);
    check(found == (expected == std::string_view::npos ? -1 : static_cast<TextPos>(expected) + 1));
}

std::string replace_reference(std::string_view text, std::string_view sub, std::string_view with, bool fold) {
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t at = find_reference(text, sub, pos, fold);
        if (at == std::string_view::npos) break;
        out.append(text.substr(pos, at - pos));
        out.append(with);
        pos = at + sub.size();
    }
    out.append(text.substr(pos));
    return out;
}

// Pieces between separators, a character boundary being where it is in
// the whole text: an empty piece before a leading separator and between
// two, none after a trailing one.
std::vector<std::string> split_reference(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t at = find_reference(text, separator, pos, false);
        if (at == std::string_view::npos) break;
        pieces.emplace_back(text.substr(pos, at - pos));
        pos = at + separator.size();
    }
    if (pos < text.size()) pieces.emplace_back(text.substr(pos));
    return pieces;
}

void check_split(const GbkText& text, const GbkText& separator) {
    const TextList pieces = split_text(text, separator);
    const std::vector<std::string> expected = split_reference(text.view(), separator.view());
    check(pieces.size() == expected.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) check(pieces[i].bytes() == expected[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const bool ignore_case = input.flag();
    const TextPos start = static_cast<TextPos>(input.byte()) - 2;
    const GbkText sub = input.text(6);
    const GbkText replacement = input.text(4);
    const GbkText text(input.rest());
    if (sub.empty()) return 0;

    check_find(text, sub, start, ignore_case);
    const GbkText replaced = replace_text(text, sub, replacement, !ignore_case);
    check(replaced.bytes() == replace_reference(text.view(), sub.view(), replacement.view(), ignore_case));
    check_split(text, sub);
    return 0;
}
