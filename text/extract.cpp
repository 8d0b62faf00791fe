#include "text/extract.h"

#include "text/gbk_search.h"
#include "text/text_ops.h"

namespace trialdesk {

namespace {

// "#引号" in GBK: '#', 引 (0xD2 0xFD), 号 (0xBA 0xC5). Spelled out so that
// markers need no code page conversion on every call; the tests hold it
// against the converter.
const GbkText kQuotePlaceholder(std::string_view("#\xD2\xFD\xBA\xC5"));
const GbkText kQuote(std::string_view("\""));

GbkText with_quotes(const GbkText& marker) {
    if (marker.view().find('#') == std::string_view::npos) return marker;
    return replace_text(marker, kQuotePlaceholder, kQuote, true);
}

// The entry as the options shape it, built in one piece. Without any
// decoration the content itself is the entry: the listing collection's case,
// where another copy of every item would cost about as much as finding it.
GbkText make_entry(GbkText content, const GbkText& open, const GbkText& close,
                   const ExtractAllOptions& options) {
    if (options.prefix.empty() && options.suffix.empty() && !options.keep_open && !options.keep_close)
        return content;
    std::string entry;
    entry.reserve(open.size() + options.prefix.size() + content.size() + options.suffix.size() +
                  close.size());
    if (options.keep_open) entry += open.view();
    entry += options.prefix.view();
    entry += content.view();
    entry += options.suffix.view();
    if (options.keep_close) entry += close.view();
    return GbkText(std::move(entry));
}

}  // namespace

GbkText extract_between(const GbkText& text, const GbkText& open, const GbkText& close,
                        TextPos start, bool ignore_case) {
    const GbkText open_marker = with_quotes(open);
    const GbkText close_marker = with_quotes(close);
    const TextPos o = find_text(text, open_marker, start, ignore_case);
    if (o < 0) return {};
    const TextPos s = o + static_cast<TextPos>(open_marker.size());
    const TextPos e = find_text(text, close_marker, s, ignore_case);
    if (e < 0) return {};
    return mid_text(text, s, e - s);
}

std::int32_t extract_all_between(const GbkText& text, const GbkText& open, const GbkText& close,
                                 TextList& results, const ExtractAllOptions& options) {
    results.clear();
    const std::string_view s = text.view();
    const bool ignore_case = !options.case_sensitive;
    GbkSearch opens(s, open.view(), ignore_case);
    GbkSearch closes(s, close.view(), ignore_case);
    std::size_t p = options.start < 1 ? 0 : static_cast<std::size_t>(options.start - 1);
    while (p < s.size()) {
        const std::size_t f = opens.next(p);
        if (f == GbkSearch::npos) break;
        const std::size_t content_start = f + open.size();
        const std::size_t g = closes.next(content_start);
        if (g == GbkSearch::npos) break;
        GbkText content = trim_spaces(GbkText(s.substr(content_start, g - content_start)));
        if (content.empty()) break;
        const bool too_long = options.max_len != 0 &&
                              (options.max_len < 0 || content.size() > static_cast<std::size_t>(options.max_len));
        if (!too_long) results.push_back(make_entry(std::move(content), open, close, options));
        p = g;
    }
    return static_cast<std::int32_t>(results.size());
}

}  // namespace trialdesk
