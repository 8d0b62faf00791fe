#include "http/cookie_jar.h"

#include <string>
#include <string_view>
#include <unordered_set>

#include "http/protocol_text.h"
#include "text/text_ops.h"

namespace trialdesk {

namespace {

// Joins the pieces, each followed by the separator, and drops the last
// separator's length again (an output no longer than that becomes empty).
template <class Pieces>
GbkText join_pieces(const Pieces& pieces, std::string_view separator) {
    std::string out;
    for (const auto& piece : pieces) {
        out += std::string_view(piece);
        out += separator;
    }
    out.resize(out.size() > separator.size() ? out.size() - separator.size() : 0);
    return GbkText(std::move(out));
}

bool is_deletion_mark(std::string_view item) {
    return item.ends_with("=deleted");
}

}  // namespace

GbkText SessionCookieJar::text() const {
    std::unique_lock lock(mutex_);
    given_back_.wait(lock, [this] { return !taken_; });
    return text_;
}

bool SessionCookieJar::take(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    if (!given_back_.wait_until(lock, deadline, [this] { return !taken_; })) return false;
    taken_ = true;
    return true;
}

void SessionCookieJar::take() {
    std::unique_lock lock(mutex_);
    given_back_.wait(lock, [this] { return !taken_; });
    taken_ = true;
}

void SessionCookieJar::give_back() {
    {
        std::lock_guard lock(mutex_);
        taken_ = false;
    }
    // Both a request and text() may be waiting.
    given_back_.notify_all();
}

JarSession::JarSession(SessionCookieJar& jar) : jar_(jar), held_(true) {
    jar_.take();
}

JarSession::JarSession(SessionCookieJar& jar, std::chrono::steady_clock::time_point deadline)
    : jar_(jar), held_(jar.take(deadline)) {}

JarSession::~JarSession() {
    if (held_) jar_.give_back();
}

void JarSession::merge(const GbkText& fresh) {
    if (!held()) return;
    merge_cookies(jar_.text_, fresh);
}

GbkText cookie_name(const GbkText& item) {
    const auto equals = item.view().find('=');
    return trim_spaces(equals == std::string_view::npos ? item : GbkText(item.view().substr(0, equals)));
}

// The jar's items and their separators are found as bytes: a value that
// ends in a byte of 0x80 or above (UTF-8 text, say) must not take the ";"
// behind it along as the second byte of a two-byte character, which would
// glue the next cookie onto it.
GbkText drop_duplicate_items(const GbkText& text, const GbkText& separator) {
    std::vector<std::string_view> kept;
    std::unordered_set<std::string_view> seen;
    for (const std::string_view piece : split_bytes(text.view(), separator.view())) {
        if (seen.insert(piece).second) kept.push_back(piece);
    }
    return join_pieces(kept, separator.view());
}

GbkText merge_cookies(GbkText& jar, const GbkText& fresh) {
    const GbkText old_text = remove_spaces(jar);
    const GbkText fresh_text = remove_spaces(fresh);
    std::vector<std::string_view> items = split_bytes(fresh_text.view(), ";");

    // Fresh items all stay; an old item joins only when no item already in
    // the list has its name, so the first of several old namesakes wins.
    std::unordered_set<std::string> names;
    for (const std::string_view item : items) names.insert(cookie_name(GbkText(item)).bytes());
    for (const std::string_view item : split_bytes(old_text.view(), ";")) {
        if (names.insert(cookie_name(GbkText(item)).bytes()).second) items.push_back(item);
    }

    std::vector<std::string_view> live;
    for (const std::string_view item : items) {
        if (!is_deletion_mark(item)) live.push_back(item);
    }
    jar = drop_duplicate_items(join_pieces(live, "; "), ascii("; "));
    return jar;
}

}  // namespace trialdesk
