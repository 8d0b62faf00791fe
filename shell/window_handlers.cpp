/*
 * Handles the main window's controls through the WindowOps interface alone. Fixed tables pair each
 * sort radio button with its combo box and list the controls disabled at start. Both start/stop
 * buttons go through run_toggle, where the caption decides whether a worker run starts or the
 * current one is asked to stop. A run that returns a summary posts its notice back to the UI
 * thread. The row handlers use the result column, comparing it with applied_before_text() to find
 * the rows applied for before.
 */
#include "shell/window_handlers.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "service/listing_collection.h"
#include "text/text_ops.h"

namespace trialdesk {

namespace {

struct SortPair {
    Control radio;
    Control combo;
};

// sort_interlock looks the clicked radio up here, and a radio that is not in this table changes no
// combo box.
constexpr std::array<SortPair, 5> kSortPairs = {{
    {Control::单选框_最新, Control::组合框_最新上线},
    {Control::单选框_价格, Control::组合框_价格},
    {Control::单选框_人气, Control::组合框_人气},
    {Control::单选框_份数, Control::组合框_份数},
    {Control::单选框_剩余份数, Control::组合框_剩余份数},
}};

// The order in which the interlock sets the combo boxes' states.
constexpr std::array<Control, 5> kSortCombosInOrder = {
    Control::组合框_份数, Control::组合框_人气, Control::组合框_价格, Control::组合框_剩余份数,
    Control::组合框_最新上线,
};

constexpr std::array<Control, 8> kDisabledAtStart = {
    Control::组合框_份数, Control::组合框_人气, Control::组合框_价格, Control::组合框_剩余份数,
    Control::按钮_全选,   Control::按钮_采集,   Control::按钮_开始申请, Control::按钮_清空列表,
};

// Unchecking reaches every row. Checking skips the rows that read applied_before_text(), so those
// keep the state they already had.
void set_all_rows_checked(WindowOps& window, bool checked) {
    const int rows = window.row_count();
    for (int row = 0; row < rows; ++row) {
        // Applied for in an earlier run: not one to tick again.
        if (checked && window.cell_text(row, kColumnResult) == applied_before_text()) continue;
        window.set_check_state(row, checked ? 1 : 0);
    }
}

// A toggle button whose caption is its state: the idle caption starts a run
// of `body`; anything else puts the idle caption and the closing status
// back at once and asks the current run to stop, without waiting for it.
struct Toggle {
    Control button;
    const char8_t* idle;
    const char8_t* running;
    const char8_t* stopped_status;
    RunKind kind;
};

void run_toggle(WindowOps& window, const Toggle& toggle, WorkerRuns& runs, WorkerRuns::Body body) {
    // Any caption that is not the idle text counts as running and takes the stop branch. That
    // branch resets the caption, status and progress at once, without waiting for the run to end.
    if (window.text(toggle.button) == gbk(toggle.idle)) {
        window.set_text(toggle.button, gbk(toggle.running));
        runs.start(std::move(body));
    } else {
        window.set_text(toggle.button, gbk(toggle.idle));
        window.set_part_text(0, gbk(toggle.stopped_status));
        window.set_run_progress(toggle.kind, std::nullopt);
        // Only apply runs mark a row; -1 takes the mark away.
        if (toggle.kind == RunKind::apply) window.mark_row_in_progress(-1);
        runs.request_stop();
    }
}

// After a run that ended by itself: the notice, on the UI thread.
void notify_end(RunContext& run, DesktopNotifier* notifier, const GbkText& notice) {
    if (!notifier) return;
    // notifier and notice are copied into the closure because it runs later on the UI thread,
    // after this function and possibly the run's body have returned.
    run.on_ui_thread([notifier, notice](WindowOps& window) { notify_run_end(window, notifier, notice); });
}

}  // namespace

void disable_controls_at_start(WindowOps& window) {
    for (Control control : kDisabledAtStart) window.set_enabled(control, false);
}

void sort_interlock(WindowOps& window, Control clicked_radio) {
    const auto pair = std::find_if(kSortPairs.begin(), kSortPairs.end(),
                                   [&](const SortPair& p) { return p.radio == clicked_radio; });
    // A click that leaves the radio unchecked also returns here, so the combo boxes keep their
    // states.
    if (pair == kSortPairs.end() || !window.is_checked(clicked_radio)) return;
    // Exactly one combo box ends up enabled. A click on 单选框_价格 enables 组合框_价格 and disables the
    // other four, in the order of kSortCombosInOrder.
    for (Control combo : kSortCombosInOrder) window.set_enabled(combo, combo == pair->combo);
}

void clear_list(WindowOps& window) {
    window.delete_all_rows();
}

void clamp_page_limit(WindowOps& window) {
    // The text is read again for the upper bound, so after "0" becomes "1" the second test sees
    // "1". "1500" becomes "999".
    if (text_to_int(window.text(Control::编辑框_页数)) < 1) window.set_text(Control::编辑框_页数, ascii("1"));
    if (text_to_int(window.text(Control::编辑框_页数)) >= 1000) window.set_text(Control::编辑框_页数, ascii("999"));
}

void clamp_interval(WindowOps& window) {
    const std::int32_t interval = text_to_int(window.text(Control::编辑框_间隔));
    // The value is read once and both bounds are tested against it, so "50" becomes "100" and
    // "90000000" becomes "86400000".
    if (interval < 100) window.set_text(Control::编辑框_间隔, ascii("100"));
    if (interval > kLongestInterval) window.set_text(Control::编辑框_间隔, ascii(std::to_string(kLongestInterval)));
}

void mark_rows_for_account(WindowOps& window, const ApplyRecord& record) {
    const int rows = window.row_count();
    for (int row = 0; row < rows; ++row) {
        const bool applied = record.account_applied_before(window.cell_text(row, kColumnTrialId));
        // Each row's status is worked out again from the record. A row that already holds that
        // status is skipped, so its text and tool tip stay untouched.
        const GbkText status = applied ? applied_before_text() : GbkText();
        if (window.cell_text(row, kColumnResult) == status) continue;
        window.set_cell_text(row, kColumnResult, status);
        window.set_cell_tool_tip(row, kColumnResult, {});
    }
}

void clear_applied_marks(WindowOps& window) {
    const int rows = window.row_count();
    for (int row = 0; row < rows; ++row)
        if (window.cell_text(row, kColumnResult) == applied_before_text()) window.set_cell_text(row, kColumnResult, {});
}

void toggle_select_all(WindowOps& window) {
    // The caption is compared in its GBK form; any caption other than "全选" takes the unchecking
    // branch.
    if (window.text(Control::按钮_全选) == gbk(u8"全选")) {
        window.set_text(Control::按钮_全选, gbk(u8"反选"));
        set_all_rows_checked(window, true);
    } else {
        window.set_text(Control::按钮_全选, gbk(u8"全选"));
        set_all_rows_checked(window, false);
    }
}

void collect_toggle(WindowOps& window, WorkerRuns& collect_runs, const Endpoints& endpoints, const RunAids& aids) {
    run_toggle(window,
               {Control::按钮_采集, u8"开始采集", u8"停止采集", u8"工作状态：商品采集完成...", RunKind::collect},
               collect_runs, [endpoints, aids](RunContext& run) {
                   // A notice goes out only when the collection gives back a summary and a
                   // notifier is present.
                   if (const auto summary = run_collection(run, endpoints, aids.record))
                       notify_end(run, aids.notifier, collect_notice(*summary));
               });
}

void apply_toggle(WindowOps& window, WorkerRuns& apply_runs, const Endpoints& endpoints, SessionCookieJar& jar,
                  ApplyTotals& totals, const RunAids& aids) {
    run_toggle(window, {Control::按钮_开始申请, u8"开始申请", u8"停止申请", u8"工作状态：申请完毕", RunKind::apply},
               apply_runs, [endpoints, &jar, &totals, aids](RunContext& run) {
                   if (const auto summary = run_auto_apply(run, endpoints, jar, totals, aids.record))
                       notify_end(run, aids.notifier, apply_notice(*summary));
               });
}

}  // namespace trialdesk
