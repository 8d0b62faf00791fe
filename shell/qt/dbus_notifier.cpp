#include "shell/qt/dbus_notifier.h"

#include <utility>

#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include "shell/qt/qt_text.h"

namespace trialdesk {

DbusNotifier::DbusNotifier(QString desktop_entry, QDBusConnection connection)
    : desktop_entry_(std::move(desktop_entry)), connection_(std::move(connection)) {}

void DbusNotifier::notify(const GbkText& title, const GbkText& text) {
    if (!connection_.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints,
    // expire_timeout), as the Desktop Notifications Specification gives it.
    call << QStringLiteral("TrialDesk") << 0u << desktop_entry_ << to_qstring(title) << to_qstring(text)
         << QStringList() << QVariantMap{{QStringLiteral("desktop-entry"), desktop_entry_}} << -1;
    // No reply is awaited: an error reply (no such service) is dropped unseen.
    connection_.send(call);
}

}  // namespace trialdesk
