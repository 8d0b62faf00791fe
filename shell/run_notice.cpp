/*
 * Builds the GBK notices for the end of an apply run or a collection. A notice goes out as a
 * desktop notification only when there is a notifier and the main window is not active.
 */
#include "shell/run_notice.h"

#include <string>

namespace trialdesk {

namespace {

// The count's decimal digits as ASCII: 12 gives "12".
GbkText count(std::int32_t n) { return ascii(std::to_string(n)); }

}  // namespace

GbkText apply_notice(const ApplySummary& summary) {
    return gbk(summary.gave_up ? u8"申请中止：成功 " : u8"申请完毕：成功 ") + count(summary.succeeded) +
           gbk(u8" 个，失败 ") + count(summary.failed) + gbk(u8" 个");
}

GbkText collect_notice(const CollectSummary& summary) {
    // A failed collection's notice gives the summary's reason and no row count.
    if (summary.failed) return gbk(u8"采集失败，") + summary.reason;
    return gbk(u8"采集完毕：") + count(summary.rows) + gbk(u8" 个商品");
}

void notify_run_end(const WindowOps& window, DesktopNotifier* notifier, const GbkText& notice) {
    if (notifier && !window.is_active()) notifier->notify(ascii("TrialDesk"), notice);
}

}  // namespace trialdesk
