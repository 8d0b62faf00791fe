#pragma once

#include <chrono>
#include <condition_variable>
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
    // The guard: a flag that one holder at a time sets, and a wait for it
    // that may end at a deadline, so that a request waits for another's
    // exchange only within its own time limit. A condition variable rather
    // than std::timed_mutex, whose wait on the steady clock
    // (pthread_mutex_clocklock) ThreadSanitizer does not see.
    bool take(std::chrono::steady_clock::time_point deadline);
    void take();
    void give_back();

    mutable std::mutex mutex_;
    mutable std::condition_variable given_back_;
    bool taken_ = false;  // under mutex_
    GbkText text_;        // only by the guard's holder, or under mutex_ while nobody holds it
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

    ~JarSession();

    bool held() const { return held_; }
    // Only while held():
    const GbkText& text() const { return jar_.text_; }
    // merge_cookies of the jar and `fresh`, stored in the jar.
    void merge(const GbkText& fresh);

private:
    SessionCookieJar& jar_;
    bool held_;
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
