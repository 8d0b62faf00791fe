// extract_between and extract_all_between with every option, against a
// plain restatement: the same stretches, trimmed, in order, none blank,
// none longer than the limit.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "gbk_reference.h"
#include "text/code_page.h"
#include "text/extract.h"

using namespace trialdesk;
using namespace trialdesk::fuzzing;

namespace {

// Strips blanks, the ASCII space or the A1 A1 pair, from both ends one character at a time; at the
// back it steps by character starts, so a pair's second byte is never taken as the start of a
// blank.
std::string_view trim_reference(std::string_view text) {
    while (!text.empty() && is_blank_at(text, 0)) text.remove_prefix(text[0] == ' ' ? 1 : 2);
    for (;;) {
        const std::size_t last = last_character(text);
        if (last == std::string_view::npos || !is_blank_at(text, last)) break;
        if (last + (text[last] == ' ' ? 1 : 2) != text.size()) break;
        text.remove_suffix(text.size() - last);
    }
    return text;
}

// Turns each GBK placeholder in a marker into a double quote, found only at character starts and
// with case kept; a marker without one comes back unchanged.
std::string with_quotes(std::string_view marker) {
    static const std::string placeholder = utf8_to_gbk("#引号").bytes();
    std::string out;
    for (std::size_t pos = 0;;) {
        const std::size_t at = find_reference(marker, placeholder, pos, false);
        out.append(marker.substr(pos, at == std::string_view::npos ? std::string_view::npos : at - pos));
        if (at == std::string_view::npos) return out;
        out.push_back('"');
        pos = at + placeholder.size();
    }
}

// Returns the raw, untrimmed stretch after the first open at or beyond from, up to the next close;
// empty when a marker turns empty, when from lies past the end, or when either marker is missing.
std::string between_reference(std::string_view text, std::string_view open, std::string_view close, std::size_t from,
                              bool fold) {
    const std::string o = with_quotes(open);
    const std::string c = with_quotes(close);
    if (o.empty() || c.empty()) return {};
    const std::size_t at = from > text.size() ? std::string_view::npos : find_reference(text, o, from, fold);
    if (at == std::string_view::npos) return {};
    const std::size_t content = at + o.size();
    const std::size_t end = find_reference(text, c, content, fold);
    if (end == std::string_view::npos) return {};
    return std::string(text.substr(content, end - content));
}

std::vector<std::string> all_between_reference(std::string_view text, std::string_view open, std::string_view close,
                                               const ExtractAllOptions& options) {
    std::vector<std::string> out;
    const bool fold = !options.case_sensitive;
    // A start below 1 means the beginning: start -1, 0 or 1 give offset 0, and start 5 gives
    // offset 4.
    std::size_t pos = static_cast<std::size_t>(std::max<TextPos>(options.start, 1) - 1);
    while (pos <= text.size()) {
        const std::size_t at = find_reference(text, open, pos, fold);
        if (at == std::string_view::npos) break;
        const std::size_t end = find_reference(text, close, at + open.size(), fold);
        if (end == std::string_view::npos) break;
        const std::string_view content = trim_reference(text.substr(at + open.size(), end - at - open.size()));
        // A stretch that is blank after trimming ends the whole search instead of being skipped.
        if (content.empty()) break;
        // max_len 0 sets no limit, a negative one keeps nothing while the search goes on, and a
        // positive one caps the trimmed length in bytes.
        if (options.max_len == 0 || (options.max_len > 0 && content.size() <= static_cast<std::size_t>(options.max_len))) {
            std::string entry = options.prefix.bytes() + std::string(content) + options.suffix.bytes();
            if (options.keep_open) entry.insert(0, open);
            if (options.keep_close) entry.append(close);
            out.push_back(std::move(entry));
        }
        // The next search starts at the close itself, so a close that also reads as the open can
        // begin the next stretch.
        pos = end;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::uint8_t flags = input.byte();
    ExtractAllOptions options;
    options.case_sensitive = flags & 1;
    options.keep_open = flags & 2;
    options.keep_close = flags & 4;
    // The signed byte divided by 8 gives max_len from -16 to 15, and the next byte gives start
    // from -1 to 14, so both sides of each rule are reached.
    options.max_len = static_cast<std::int8_t>(input.byte()) / 8;
    options.start = static_cast<TextPos>(input.byte() % 16) - 1;
    const GbkText open = input.text(8);
    const GbkText close = input.text(8);
    options.prefix = input.text(3);
    options.suffix = input.text(3);
    const GbkText text(input.rest());
    if (open.empty() || close.empty()) return 0;

    // The single extraction folds case by its own bit, apart from the list's case_sensitive bit.
    const bool fold = flags & 8;
    const GbkText one = extract_between(text, open, close, options.start, fold);
    const std::size_t from = static_cast<std::size_t>(std::max<TextPos>(options.start, 1) - 1);
    check(one.bytes() == between_reference(text.view(), open.view(), close.view(), from, fold));

    // Seeded with a stale entry, the list passes the checks below only if it ends up holding just
    // the new results.
    TextList results{ascii("left over from before")};
    const std::int32_t count = extract_all_between(text, open, close, results, options);
    check(count == static_cast<std::int32_t>(results.size()));
    const auto expected = all_between_reference(text.view(), open.view(), close.view(), options);
    check(results.size() == expected.size());
    for (std::size_t i = 0; i < results.size(); ++i) check(results[i].bytes() == expected[i]);
    return 0;
}
