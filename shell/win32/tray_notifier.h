#pragma once

#include <windows.h>

#include "shell/run_notice.h"
#include "shell/win32/handles.h"

namespace trialdesk {

// Desktop notifications through the notification area: the program's icon
// goes there with the first notice, each notice shows as its balloon (a
// toast on Windows 10 and later), and the icon goes again with the
// notifier. Where the shell has no notification area (no Explorer),
// nothing happens and nothing is printed.
class TrayNotifier final : public DesktopNotifier {
public:
    TrayNotifier();
    ~TrayNotifier() override;
    TrayNotifier(const TrayNotifier&) = delete;
    TrayNotifier& operator=(const TrayNotifier&) = delete;

    void notify(const GbkText& title, const GbkText& text) override;

    // Whether the icon is in the notification area.
    bool shown() const { return shown_; }

private:
    OwnedWindow owner_;  // receives the icon's messages; a message-only window
    bool shown_ = false;
};

}  // namespace trialdesk
