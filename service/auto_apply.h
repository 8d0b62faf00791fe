#pragma once

#include <cstdint>
#include <optional>

#include "http/cookie_jar.h"
#include "http/request_failure.h"
#include "service/apply_record.h"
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

// What applying for one trial came to.
struct ApplyOutcome {
    bool accepted = false;  // the answer holds the success marker
    // Why the trial page, and the apply request, brought no answer.
    RequestFailure page_failure = RequestFailure::none;
    RequestFailure apply_failure = RequestFailure::none;
};

// Applies for one trial with the session's cookies: fetches its page for the
// cache key, then posts the key to the apply endpoint (also when the page
// brought nothing). Gives what came of it; nothing when the run was stopped
// between the two requests (the apply request is then not sent).
std::optional<ApplyOutcome> apply_for_item(RunContext& run, const Endpoints& endpoints, SessionCookieJar& jar,
                                           const GbkText& trial_id, const GbkText& address);

// What an apply run that ended by itself did.
struct ApplySummary {
    std::int32_t succeeded = 0;  // rows of this run, not the totals
    std::int32_t failed = 0;
    bool gave_up = false;  // the service stopped answering
};

// Shows the apply totals in parts 1 and 2 of the status bar; their tool
// tips say why the record is not being kept, and are empty while it is.
void show_totals(WindowOps& window, const ApplyTotals& totals, const GbkText& record_problem);

// The body of an apply run. Walks the rows as they stood at the start, top
// to bottom; every row that is ticked when its turn comes, and reads neither
// "申请成功" nor "已申请", is applied for, its result appended to `record`
// (when given; on the disk before the row shows it), written into column 7
// and the totals counted up and shown. The status bar's progress bar shows
// the ticked rows done of the ticked rows and, during a wait, the time to
// the next row; the row applied for is marked. Between two rows applied for it waits the
// interval, read afresh each time. A row whose apply request brought no
// answer reads "申请失败" with the network's reason in its tool tip; three
// such rows in a row, with no answer from the service between them, end the
// run as aborted, the rows beyond left as they were (a run with no row left
// to apply for ends as finished). A ticked row whose trial the record holds
// as applied for with success by the signed-in account is passed over too,
// and reads "已申请". At the end the bar and the mark go. Returns at once
// when the run is asked to stop, touching the window no more but for the
// row applied for last: an answer of the service shows in its row and the
// totals even then. An apply request cut off because the program is
// closing is recorded nowhere: its answer is unknown. Gives what the run did
// only when it ended by itself.
std::optional<ApplySummary> run_auto_apply(RunContext& run, const Endpoints& endpoints, SessionCookieJar& jar,
                                           ApplyTotals& totals, ApplyRecord* record = nullptr);

}  // namespace trialdesk
