#include "service/auto_apply.h"

#include <string>
#include <utility>

#include "http/http_request.h"
#include "service/network_failure.h"
#include "text/code_page.h"
#include "text/extract.h"
#include "text/millis_stamp.h"
#include "text/text_ops.h"

namespace trialdesk {

namespace {

// Rows in a row whose apply request brought no answer before a run gives
// up: the service is gone, and every further row would only fail as well.
constexpr int kNetworkFailuresThatEndARun = 3;

const GbkText& succeeded_text() {
    static const GbkText text = gbk(u8"申请成功");
    return text;
}

GbkText total_text(const char8_t* caption, std::int32_t total) {
    return gbk(caption) + ascii(std::to_string(total)) + gbk(u8"个");
}

// A row whose turn has come and that is to be applied for, as read then.
struct RowToApply {
    int row = 0;
    GbkText trial_id;
    GbkText address;
    GbkText title;
};

// A row applied for, as it is to be shown.
struct AppliedRow {
    RowToApply row;
    bool accepted = false;
    GbkText tool_tip;  // why it failed, when a request brought no answer
};

// What the UI thread tells the worker after showing a step of the run.
struct NextStep {
    int rows = 0;                     // the row count read at the start
    std::optional<RowToApply> row;    // the next row to apply for; none: the walk is over
    std::int32_t interval = 0;        // read when a wait is due before that row
    int done = 0;                     // ticked rows done, those passed over included
    int total = 0;                    // ticked rows, as they stand now
    bool gave_up = false;             // the run gave up with a row still to apply for
};

// Whether a row failed because the service could not be reached: its apply
// request brought no answer (a failed page alone does not count, since the
// key still went out and the service's answer decides).
bool failed_for_network(const ApplyOutcome& outcome) {
    return !outcome.accepted && outcome.apply_failure != RequestFailure::none &&
           outcome.apply_failure != RequestFailure::unusable_url;
}

// Whether a row's apply request could not even be made (a trial id that no
// request can carry): it says nothing of whether the service answers.
bool sent_nothing(const ApplyOutcome& outcome) {
    return outcome.apply_failure == RequestFailure::unusable_url;
}

// Why a row failed, for its tool tip: the apply request's failure, else the
// failure of the page that should have given the key; empty when the
// service answered both, or accepted.
GbkText failure_tool_tip(const Endpoints& endpoints, const RowToApply& row, const ApplyOutcome& outcome) {
    if (outcome.accepted) return {};
    if (outcome.apply_failure != RequestFailure::none)
        return network_failure_text(outcome.apply_failure, endpoints.platinum_host);
    return network_failure_text(outcome.page_failure, url_host(row.address, true));
}

// A row that a run passes even when it is ticked: applied for with success
// in this run of the program or, as the record shows, in an earlier one.
bool applied_already(const WindowOps& window, int row) {
    const GbkText result = window.cell_text(row, kColumnResult);
    return result == succeeded_text() || result == applied_before_text();
}

// Whether the record holds the row's trial as applied for with success by
// the signed-in account, whatever the row reads: a run stopped before the
// row showed its answer, or another run of the program, may have put it
// there. The record is asked as well as the row, so that a trial is never
// applied for twice.
bool recorded_success(const ApplyRecord* record, const WindowOps& window, int row) {
    return record && record->account_applied_before(window.cell_text(row, kColumnTrialId));
}

// On the UI thread: the first row from `from` on, below `rows`, that is
// ticked and has not been applied for already. Counts the ticked rows it
// passes over into `step.done`, and sets `step.total` to that and the
// ticked rows from the one found on. With `mark`, a row passed over because
// of the record reads "已申请" from then on.
std::optional<RowToApply> next_row_to_apply(WindowOps& window, const ApplyRecord* record, int from, NextStep& step,
                                            bool mark) {
    std::optional<RowToApply> found;
    int ahead = 0;
    for (int row = from; row < step.rows; ++row) {
        if (window.check_state(row) != 1) continue;
        if (found) {
            ++ahead;
        } else if (applied_already(window, row)) {
            ++step.done;
        } else if (recorded_success(record, window, row)) {
            if (mark) {
                window.set_cell_text(row, kColumnResult, applied_before_text());
                window.set_cell_tool_tip(row, kColumnResult, {});
            }
            ++step.done;
        } else {
            found = RowToApply{row, window.cell_text(row, kColumnTrialId), window.cell_text(row, kColumnAddress),
                               window.cell_text(row, kColumnTitle)};
            ++ahead;
        }
    }
    step.total = step.done + ahead;
    return found;
}

// What goes into the record for a row applied for.
ApplyRecordEntry record_entry(const std::string& account, const RowToApply& row, bool accepted,
                              const GbkText& reason) {
    return {.time = record_time_now(),
            .account = account,
            .trial_id = gbk_to_utf8(row.trial_id),
            .title = gbk_to_utf8(row.title),
            .address = gbk_to_utf8(row.address),
            .accepted = accepted,
            .reason = gbk_to_utf8(reason)};
}

// On the UI thread. Column 7 is written only while the row still holds the
// trial applied for: a list cleared and refilled meanwhile has another
// trial at this place.
void show_applied(WindowOps& window, const AppliedRow& applied) {
    const RowToApply& row = applied.row;
    if (window.cell_text(row.row, kColumnTrialId) != row.trial_id ||
        window.cell_text(row.row, kColumnAddress) != row.address)
        return;
    window.set_cell_text(row.row, kColumnResult, applied.accepted ? succeeded_text() : gbk(u8"申请失败"));
    // Also when empty: a tip of an earlier failure must not stay on a success.
    window.set_cell_tool_tip(row.row, kColumnResult, applied.tool_tip);
}

}  // namespace

void show_totals(WindowOps& window, const ApplyTotals& totals, const GbkText& record_problem) {
    window.set_part_text(1, total_text(u8"申请成功：", totals.succeeded));
    window.set_part_text(2, total_text(u8"申请失败：", totals.failed));
    // Also when empty: the lines that could not be written may have been
    // written since.
    window.set_part_tool_tip(1, record_problem);
    window.set_part_tool_tip(2, record_problem);
}

GbkText cache_key(const GbkText& page_text) {
    return extract_between(page_text, ascii("id='cache_key' value=\""), ascii("\""));
}

GbkText apply_url(const Endpoints& endpoints, const GbkText& trial_id) {
    return ascii("http://") + endpoints.platinum_host + ascii("/detail/apply/") + trial_id +
           ascii("/?callback=jQuery1102039009670963786924_") + millis_stamp();
}

bool apply_accepted(const GbkText& answer) {
    return find_text(answer, ascii("success\":true")) > 0;
}

std::optional<ApplyOutcome> apply_for_item(RunContext& run, const Endpoints& endpoints, SessionCookieJar& jar,
                                           const GbkText& trial_id, const GbkText& address) {
    ApplyOutcome outcome;
    const GbkText page = bytes_to_text(http_request(
        address, {.cookies = &jar, .time_limit = endpoints.worker_time_limit, .failure = &outcome.page_failure}));
    const GbkText key = cache_key(page);
    if (run.stop_requested()) return std::nullopt;
    const ByteBuffer answer = http_request(apply_url(endpoints, trial_id), {.method = HttpMethod::post,
                                                                           .post_text = ascii("cache_key=") + key,
                                                                           .cookies = &jar,
                                                                           .time_limit = endpoints.worker_time_limit,
                                                                           .failure = &outcome.apply_failure});
    outcome.accepted = apply_accepted(bytes_to_text(answer));
    return outcome;
}

std::optional<ApplySummary> run_auto_apply(RunContext& run, const Endpoints& endpoints, SessionCookieJar& jar,
                                           ApplyTotals& totals, ApplyRecord* record) {
    // Hand-offs are what a run costs beyond its requests. Each shows what
    // the last row applied for gave, then finds the next row to apply for,
    // passing over the rows that send nothing, and reads the interval when
    // a wait comes first. So a row applied for costs one hand-off, two with
    // a wait before it (its turn comes after the wait, so it is read again),
    // and a row that sends nothing none of its own. The progress bar and
    // the mark ride along; only a wait longer than a second adds one a
    // second, to count down.
    int rows = -1;                      // read by the first hand-off
    int from = 0;                       // the first row not visited yet
    int done = 0;                       // ticked rows done, those passed over included
    std::optional<AppliedRow> applied;  // the row applied for last, not shown yet
    bool wait_due = false;              // a row was applied for since the last wait
    int network_failures = 0;           // rows in a row whose apply request brought no answer
    RequestFailure last_failure = RequestFailure::none;
    ApplySummary summary;

    // A stop cuts the run short, but not what the service answered already:
    // the row applied for last, on the disk already, still shows its result
    // and the totals count it, so that neither the user nor a later run can
    // take it for a trial never applied for.
    const auto stopped = [&]() -> std::optional<ApplySummary> {
        if (!applied) return std::nullopt;
        ++(applied->accepted ? totals.succeeded : totals.failed);
        run.on_ui_thread_even_if_stopped([shown = *applied, counted = totals,
                                          record_problem = record ? record->problem() : GbkText()](
                                             WindowOps& window) {
            show_applied(window, shown);
            show_totals(window, counted, record_problem);
        });
        applied.reset();
        return std::nullopt;
    };

    for (;;) {
        if (run.stop_requested()) return stopped();
        ApplyTotals counted = totals;
        if (applied) ++(applied->accepted ? counted.succeeded : counted.failed);
        const bool give_up = network_failures >= kNetworkFailuresThatEndARun;
        const GbkText record_problem = record ? record->problem() : GbkText();

        const auto next = run.on_ui_thread([rows, from, done, applied, counted, wait_due, give_up, record,
                                            record_problem](WindowOps& window) {
            NextStep step{rows};
            step.done = done + (applied ? 1 : 0);
            if (step.rows < 0) {
                window.set_part_text(0, gbk(u8"工作状态：正在自动申请中..."));
                step.rows = window.row_count();
            }
            if (applied) show_applied(window, *applied);
            // Every row visited shows the totals, whether it sent anything
            // or not; the totals count a row once it is shown here, or by
            // the hand-over of a run stopped before (stopped() above).
            if (applied || from < step.rows) show_totals(window, counted, record_problem);
            if (give_up) {
                // Only when something is left to do: a run whose last row
                // failed has done all it was asked.
                NextStep probe = step;
                step.gave_up = next_row_to_apply(window, record, from, probe, false).has_value();
                if (step.gave_up) return step;
            }
            step.row = next_row_to_apply(window, record, from, step, true);
            if (step.row && wait_due) step.interval = text_to_int(window.text(Control::编辑框_间隔));
            if (step.row) {
                const bool waits = step.interval > 0;
                window.set_run_progress(RunKind::apply, apply_progress(step.done, step.total, step.interval));
                window.mark_row_in_progress(waits ? -1 : step.row->row);
            }
            return step;
        });
        if (!next) return stopped();
        totals = counted;
        if (applied) ++(applied->accepted ? summary.succeeded : summary.failed);
        applied.reset();
        rows = next->rows;
        done = next->done;
        if (run.stop_requested()) return std::nullopt;
        summary.gave_up = next->gave_up;
        if (!next->row) break;

        if (std::exchange(wait_due, false) && next->interval > 0) {
            const auto count_down = [&run, done, total = next->total](std::int32_t left) {
                return run
                    .on_ui_thread([progress = apply_progress(done, total, left)](WindowOps& window) {
                        window.set_run_progress(RunKind::apply, progress);
                    })
                    .has_value();
            };
            if (run.wait_unless_stopped(next->interval, count_down) == WaitResult::stopped) return std::nullopt;
            from = next->row->row;  // its turn comes now: read it again
            continue;
        }

        const RowToApply& row = *next->row;
        const std::optional<ApplyOutcome> outcome = apply_for_item(run, endpoints, jar, row.trial_id, row.address);
        if (!outcome) return std::nullopt;
        // Cut off because the program is closing: whether the service got
        // it is unknown, and it is no refusal of the service's. Nothing is
        // recorded, so a later run takes the trial for one not applied for.
        if (outcome->apply_failure == RequestFailure::abandoned) return std::nullopt;
        applied = AppliedRow{row, outcome->accepted, failure_tool_tip(endpoints, row, *outcome)};
        // On the disk before the row shows it.
        if (record) record->append(record_entry(record->account(), row, applied->accepted, applied->tool_tip));
        if (failed_for_network(*outcome)) {
            ++network_failures;
            last_failure = outcome->apply_failure;
        } else if (!sent_nothing(*outcome)) {
            network_failures = 0;
        }
        wait_due = true;
        from = row.row + 1;
    }

    // The run gave up when the service stopped answering with rows still to
    // apply for; the rows it did not reach stay as they are.
    const auto ended = run.on_ui_thread(
        [status = summary.gave_up ? gbk(u8"工作状态：申请中止，") + network_failure_reason(last_failure)
                                  : gbk(u8"工作状态：申请完毕"),
         note = summary.gave_up ? network_failure_text(last_failure, endpoints.platinum_host) : GbkText()](
            WindowOps& window) {
            window.set_text(Control::按钮_开始申请, gbk(u8"开始申请"));
            window.set_part_text(0, status);
            window.set_part_tool_tip(0, note);
            window.set_run_progress(RunKind::apply, std::nullopt);
            window.mark_row_in_progress(-1);
        });
    if (!ended) return std::nullopt;
    return summary;
}

}  // namespace trialdesk
