#pragma once

#include <chrono>
#include <mutex>

#include "text/gbk_text.h"

namespace trialdesk {

// The session's cookies: name=value items joined by "; ", and the guard
// that keeps one jar-mode request's read and merge whole. Only the request
// routine takes the guard; nothing else reads or writes the text while the
// program runs (tests look at it through text()).
class SessionCookieJar {
public:
    SessionCookieJar() = default;
    SessionCookieJar(const SessionCookieJar&) = delete;
    SessionCookieJar& operator=(const SessionCookieJar&) = delete;

    // A copy of the current text, taken under the guard.
    GbkText text() const;

private:
    friend class JarSession;
    // Timed, so that a request waits for another's exchange only within
    // its own time limit.
    mutable std::timed_mutex guard_;
    GbkText text_;
};

// Holds a jar's guard from reading the jar for the Cookie line until the
// merge is stored; released on every path by its destructor.
class JarSession {
public:
    // Waits for the guard as long as it takes (for tests that fill a jar).
    explicit JarSession(SessionCookieJar& jar);
    // Waits for the guard until `deadline` at most: when another request
    // still holds it then, the session is not held() and must not be used.
    JarSession(SessionCookieJar& jar, std::chrono::steady_clock::time_point deadline);
    JarSession(const JarSession&) = delete;
    JarSession& operator=(const JarSession&) = delete;

    bool held() const { return lock_.owns_lock(); }
    // Only while held():
    const GbkText& text() const { return jar_.text_; }
    // merge_cookies of the jar and `fresh`, stored in the jar.
    void merge(const GbkText& fresh);

private:
    SessionCookieJar& jar_;
    std::unique_lock<std::timed_mutex> lock_;
};

// The name of a cookie item: the text before its first "=", trimmed; the
// whole item, trimmed, when it holds none.
GbkText cookie_name(const GbkText& item);

// The text without every piece that repeats an earlier piece exactly.
GbkText drop_duplicate_items(const GbkText& text, const GbkText& separator);

// Merges a response's fresh cookie items into the jar text: blanks removed,
// fresh items first in their order, then old items whose name the fresh ones
// do not hold, items ending in "=deleted" dropped, exact repeats dropped.
// Stores the result in `jar` and gives it.
GbkText merge_cookies(GbkText& jar, const GbkText& fresh);

}  // namespace trialdesk
