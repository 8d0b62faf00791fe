// When no browser can be started, every way the program opens a page says
// so and leaves the address on the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include "shell/qt/list_view.h"
#include "shell/qt/listing_model.h"
#include "shell/qt/qt_text.h"
#include "shell_fixture.h"
#include "url_catcher.h"

namespace trialdesk {
namespace {

using testing::NoBrowser;
using testing::ShellTest;

class BrowserTest : public ShellTest {
protected:
    // Runs `action` and gives the text of the message box it showed, which
    // is answered as the user would; empty when none showed.
    static QString message_box_during(const std::function<void()>& action) {
        QString text;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text();
                box->accept();
            }
        });
        answer.start(10);
        action();
        return text;
    }

    void add_trial_row() {
        window().append_row({ascii("1"), ascii("t"), ascii("1"), ascii("2"), ascii("x"), ascii("9"),
                             ascii(trial_address())});
        window().listing()->publish();
    }
    std::string trial_address() const { return "http://vip.trialdesk.localhost:" + std::to_string(demo_.port()) + "/9.html"; }

    static void expect_told(const QString& message, const std::string& address) {
        EXPECT_TRUE(message.contains(to_qstring(u8"浏览器"))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(QString::fromStdString(address))) << message.toStdString();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdString(address));
    }

    NoBrowser no_browser_;
};

TEST_F(BrowserTest, TheListsMenuEntryTellsTheAddress) {
    add_trial_row();
    ListView* view = window().list_view();
    const QPoint at = view->visualRect(view->model()->index(0, kColumnTitle)).center();
    const QString message = message_box_during([&] {
        view->on_context_menu(0, view->viewport()->mapToGlobal(at));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        menu->actions().first()->trigger();
    });
    expect_told(message, trial_address());
}

TEST_F(BrowserTest, TheDetailLineTellsTheAddress) {
    window().set_text(Control::标签_商品地址, ascii(trial_address()));
    const QString message = message_box_during(
        [&] { QTest::mousePress(window().control(Control::标签_商品详情), Qt::LeftButton); });
    expect_told(message, trial_address());
}

TEST_F(BrowserTest, ClosingTellsThePublishersAddress) {
    const QString message = message_box_during([&] { window().close(); });
    expect_told(message, publisher_home_url());
}

TEST_F(BrowserTest, NothingIsToldWhenABrowserStarts) {
    testing::UrlCatcher browser;
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    EXPECT_EQ(message_box_during([&] { window().close(); }), QString());
    EXPECT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

// An address from a page reaches the desktop's launcher only when it is a
// plain web address: a quote or a blank could add arguments to a browser's
// command line, another scheme could open a file or start a program.
TEST_F(BrowserTest, AnAddressThatIsNoPlainWebAddressIsNeverLaunched) {
    testing::UrlCatcher browser;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "open");
    for (const char* address : {"http://vip.trialdesk.localhost/9.html\" --new-window \"file:///etc/passwd",
                                "http://vip.trialdesk.localhost/9 .html", "file:///etc/passwd"}) {
        SCOPED_TRACE(address);
        window().set_text(Control::标签_商品地址, ascii(address));
        const QString message = message_box_during(
            [&] { QTest::mousePress(window().control(Control::标签_商品详情), Qt::LeftButton); });
        EXPECT_TRUE(message.contains(to_qstring(u8"不能直接打开"))) << message.toStdString();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdString(address));
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_TRUE(browser.opened.isEmpty()) << browser.opened.join(QStringLiteral(" ")).toStdString();

    window().set_text(Control::标签_商品地址, ascii(trial_address()));
    QTest::mousePress(window().control(Control::标签_商品详情), Qt::LeftButton);
    EXPECT_EQ(browser.opened, QStringList{QString::fromStdString(trial_address())});
}

}  // namespace
}  // namespace trialdesk
