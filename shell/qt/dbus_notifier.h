#pragma once

#include <QDBusConnection>
#include <QString>

#include "shell/run_notice.h"

namespace trialdesk {

// Desktop notifications through the freedesktop notification service
// (org.freedesktop.Notifications) on the session bus. The call goes out
// without waiting for an answer: where no bus or no service answers,
// nothing happens and nothing is printed.
class DbusNotifier final : public DesktopNotifier {
public:
    // `desktop_entry`: the desktop entry's name, which the service may use
    // for the program's name and icon.
    explicit DbusNotifier(QString desktop_entry, QDBusConnection connection = QDBusConnection::sessionBus());

    void notify(const GbkText& title, const GbkText& text) override;

private:
    QString desktop_entry_;
    QDBusConnection connection_;
};

}  // namespace trialdesk
