#pragma once

#include <cstdint>

#include "http/cookie_jar.h"
#include "service/auto_apply.h"
#include "service/endpoints.h"
#include "service/window_ops.h"
#include "service/worker_runs.h"
#include "shell/run_notice.h"

namespace trialdesk {

// The window's own handlers, as plain functions over the window operations,
// so that they run the same against the real window and a test double.

// Window created: the four sort combo boxes of the unchecked sort radio
// buttons and the four buttons that wait for a login are disabled.
void disable_controls_at_start(WindowOps& window);

// A click on one of the five sort radio buttons: when it is checked, only
// its own combo box stays enabled.
void sort_interlock(WindowOps& window, Control clicked_radio);

// 按钮_清空列表: every row goes; nothing else changes.
void clear_list(WindowOps& window);

// 编辑框_页数 lost the focus: kept within 1 to 999.
void clamp_page_limit(WindowOps& window);

// The longest interval the box keeps: a day, in milliseconds. Longer pauses
// between two applications are no use, and the bound keeps every figure
// made from it far from overflowing.
inline constexpr std::int32_t kLongestInterval = 86'400'000;

// 编辑框_间隔 lost the focus: kept within 100 to kLongestInterval.
void clamp_interval(WindowOps& window);

// 按钮_全选: its caption is its state; "全选" checks every row but those
// that read "已申请" and turns into "反选", which unchecks every row (it does
// not invert each one).
void toggle_select_all(WindowOps& window);

// The signed-in account changed: every row's 申请状态 follows that account.
// A row whose trial it applied for with success before, as the record shows,
// reads "已申请"; every other row's status goes, with its tool tip: what the
// rows said was done, or failed, was the other account's.
void mark_rows_for_account(WindowOps& window, const ApplyRecord& record);

// The record was forgotten: no row reads "已申请" any more (results of this
// run of the program stay).
void clear_applied_marks(WindowOps& window);

// What the runs use beyond the window, each of which may be missing: the
// record of applications, and the desktop notifications at a run's end.
// Both outlive every run.
struct RunAids {
    ApplyRecord* record = nullptr;
    DesktopNotifier* notifier = nullptr;
};

// 按钮_采集: its caption is its state. "开始采集" starts a collect run;
// anything else puts the idle caption and the closing status back at once,
// takes the collection's progress away and asks the current run to stop,
// without waiting for it. A run that ends by itself notifies (notify_run_end).
void collect_toggle(WindowOps& window, WorkerRuns& collect_runs, const Endpoints& endpoints,
                    const RunAids& aids = {});

// 按钮_开始申请: its caption is its state. "开始申请" starts an apply run
// with the session's jar and the program's totals, which both outlive every
// run; anything else puts "开始申请" and "工作状态：申请完毕" back at once,
// takes the run's progress and row mark away and asks the current run to
// stop, without waiting for it. A run that ends by itself notifies.
void apply_toggle(WindowOps& window, WorkerRuns& apply_runs, const Endpoints& endpoints, SessionCookieJar& jar,
                  ApplyTotals& totals, const RunAids& aids = {});

}  // namespace trialdesk
