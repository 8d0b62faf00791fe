// TrialDesk: the program's entry. It reads no arguments; the window holds
// every setting, and brings back the user's choices of the last run.
#include <QApplication>
#include <QDirIterator>
#include <QIcon>
#include <QLocale>

#include <curl/curl.h>

#include "service/endpoints.h"
#include "shell/qt/app.h"
#include "shell/qt/dbus_notifier.h"
#include "shell/qt/qt_translations.h"

int main(int argc, char** argv) {
    // libcurl's global state, once, before any thread starts (curl_global_init(3)).
    curl_global_init(CURL_GLOBAL_DEFAULT);
    int result = 0;
    {
        QApplication qt(argc, argv);
        trialdesk::install_qt_translations(QLocale());
        // The icon of the desktop entry, in every size it comes in.
        QIcon icon;
        for (QDirIterator it(QStringLiteral(":/icons")); it.hasNext();) icon.addFile(it.next());
        QApplication::setWindowIcon(icon);
        QGuiApplication::setDesktopFileName(QStringLiteral(TRIALDESK_APP_ID));
        // Destroyed before the QApplication: the window goes, then every
        // run is waited for.
        trialdesk::DbusNotifier notifier(QStringLiteral(TRIALDESK_APP_ID));
        trialdesk::App app(trialdesk::Endpoints::built_in(),
                           {.record_file = trialdesk::default_record_file(), .notifier = &notifier});
        result = QApplication::exec();
    }
    curl_global_cleanup();
    return result;
}
