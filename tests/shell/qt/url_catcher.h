#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace trialdesk::testing {

// Stands in for the default browser for the whole test run: the addresses
// that the program opens (the publisher's page at every close) go nowhere.
// Without it no browser could be started here, and the program would say
// so in a message box that waits for the user.
class QuietBrowser : public QObject {
    Q_OBJECT

public:
    static void install() {
        // Never destroyed: it outlives the application and every window.
        static auto* const browser = new QuietBrowser;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), browser, "open");
    }

public slots:
    void open(const QUrl&) {}
};

// Stands in for the default browser: catches every http address that the
// program opens while it lives.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open"); }
    ~UrlCatcher() override { QuietBrowser::install(); }

    QStringList opened;

public slots:
    void open(const QUrl& url) { opened << url.toString(); }
};

// No browser can be started while it lives.
class NoBrowser {
public:
    NoBrowser() { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }
    ~NoBrowser() { QuietBrowser::install(); }
    NoBrowser(const NoBrowser&) = delete;
    NoBrowser& operator=(const NoBrowser&) = delete;
};

}  // namespace trialdesk::testing
