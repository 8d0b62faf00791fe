#pragma once

#include "service/auto_apply.h"
#include "service/listing_collection.h"
#include "service/window_ops.h"

namespace trialdesk {

// The platform's desktop notifications (on Linux the freedesktop
// notification service over D-Bus; on Windows the notification area).
// Where no service answers, nothing happens and nothing is printed.
class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    virtual void notify(const GbkText& title, const GbkText& text) = 0;
};

// The notice of an apply run that ended by itself: "申请完毕：成功 9 个，失败 3 个",
// or "申请中止：…" when the service stopped answering.
GbkText apply_notice(const ApplySummary& summary);

// The notice of a collection that ended by itself: "采集完毕：100 个商品", or
// "采集失败，连接被拒绝" and the like when no request of it brought an answer.
GbkText collect_notice(const CollectSummary& summary);

// On the UI thread, as a run ends by itself: tells the user through
// `notifier` (when there is one) while the window is not the active window,
// titled with the program's name. A window the user works in needs no
// notice.
void notify_run_end(const WindowOps& window, DesktopNotifier* notifier, const GbkText& notice);

}  // namespace trialdesk
