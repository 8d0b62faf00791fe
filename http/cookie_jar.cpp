#include "http/cookie_jar.h"

#include <string>
#include <string_view>
#include <unordered_set>

#include "text/text_ops.h"

namespace trialdesk {

namespace {

// Joins the pieces, each followed by the separator, and drops the last
// separator's length again (an output no longer than that becomes empty).
GbkText join_pieces(const TextList& pieces, std::string_view separator) {
    std::string out;
    for (const GbkText& piece : pieces) {
        out += piece.bytes();
        out += separator;
    }
    out.resize(out.size() > separator.size() ? out.size() - separator.size() : 0);
    return GbkText(std::move(out));
}

bool is_deletion_mark(const GbkText& item) {
    return item.view().ends_with("=deleted");
}

}  // namespace

GbkText SessionCookieJar::text() const {
    std::lock_guard lock(guard_);
    return text_;
}

JarSession::JarSession(SessionCookieJar& jar) : jar_(jar), lock_(jar.guard_) {}

void JarSession::merge(const GbkText& fresh) {
    merge_cookies(jar_.text_, fresh);
}

GbkText cookie_name(const GbkText& item) {
    const TextPos equals = find_text(item, ascii("="));
    return trim_spaces(equals < 0 ? item : mid_text(item, 1, equals - 1));
}

GbkText drop_duplicate_items(const GbkText& text, const GbkText& separator) {
    const TextList pieces = split_text(text, separator);
    TextList kept;
    std::unordered_set<std::string_view> seen;
    for (const GbkText& piece : pieces) {
        if (seen.insert(piece.view()).second) kept.push_back(piece);
    }
    return join_pieces(kept, separator.view());
}

GbkText merge_cookies(GbkText& jar, const GbkText& fresh) {
    const TextList old_items = split_text(remove_spaces(jar), ascii(";"));
    TextList items = split_text(remove_spaces(fresh), ascii(";"));

    // Fresh items all stay; an old item joins only when no item already in
    // the list has its name, so the first of several old namesakes wins.
    std::unordered_set<std::string> names;
    for (const GbkText& item : items) names.insert(cookie_name(item).bytes());
    for (const GbkText& item : old_items) {
        if (names.insert(cookie_name(item).bytes()).second) items.push_back(item);
    }

    TextList live;
    for (const GbkText& item : items) {
        if (!is_deletion_mark(item)) live.push_back(item);
    }
    jar = drop_duplicate_items(join_pieces(live, "; "), ascii("; "));
    return jar;
}

}  // namespace trialdesk
