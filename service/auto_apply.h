#pragma once

#include <cstdint>
#include <optional>

#include "http/cookie_jar.h"
#include "service/endpoints.h"
#include "service/run_context.h"

namespace trialdesk {

// The apply totals shown on the status bar. They live as long as the
// program: nothing resets them, not a new run, not clearing the list. Only
// the apply worker changes them, and two apply runs never overlap.
struct ApplyTotals {
    std::int32_t succeeded = 0;
    std::int32_t failed = 0;
};

// The text between id='cache_key' value=" and the next double quote of a
// trial page (GBK bytes, no conversion); empty when either is missing.
GbkText cache_key(const GbkText& page_text);

// "http://" + platinum host + "/detail/apply/" + trial id +
// "/?callback=jQuery1102039009670963786924_" + a fresh stamp.
GbkText apply_url(const Endpoints& endpoints, const GbkText& trial_id);

// Whether an apply answer holds the success marker, anywhere, exact case.
bool apply_accepted(const GbkText& answer);

// Applies for one trial with the session's cookies: fetches its page for the
// cache key, then posts the key to the apply endpoint. Gives whether the
// service accepted; nothing when the run was stopped between the two
// requests (the apply request is then not sent).
std::optional<bool> apply_for_item(RunContext& run, const Endpoints& endpoints, SessionCookieJar& jar,
                                   const GbkText& trial_id, const GbkText& address);

// The body of an apply run: every row that is ticked when its turn comes is
// applied for, its result written into column 7 and the totals counted up;
// after every row the totals are shown and the interval waited. Returns at
// once, touching the window no more, when the run is asked to stop.
void run_auto_apply(RunContext& run, const Endpoints& endpoints, SessionCookieJar& jar, ApplyTotals& totals);

}  // namespace trialdesk
