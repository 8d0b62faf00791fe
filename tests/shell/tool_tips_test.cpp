/*
 * Checks that hovering shows tool tips on the login status label and on the first status-bar part,
 * and that they explain a refused connection by naming the host that was tried. `hover` fakes the
 * pointer resting on a widget by sending it a QHelpEvent and reads back any visible tip.
 * `status_part` picks a status-bar label by its position among the bar's QLabel children. The test
 * first makes a network failure through a port with nothing listening, then checks that setting
 * new texts removes the tips.
 */
#include <QHelpEvent>
#include <QLabel>
#include <QStatusBar>
#include <QToolTip>

#include "shell/main_window.h"
#include "shell/qt_text.h"
#include "support/raw_server.h"
#include "shell_fixture.h"

namespace trialdesk {
namespace {

// What the pointer resting on `widget` shows.
QString hover(QWidget* widget) {
    // A tip still fading from the last hover would count as visible, so it must be gone first or
    // the next read would see the old text.
    QToolTip::hideText();  // fades out: wait until the last tip is gone
    // Returning a marker text instead of failing here makes a stuck tip show up in the caller's
    // EXPECT_EQ as a readable mismatch.
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000)) return QStringLiteral("(stuck)");
    const QPoint at = widget->rect().center();
    // The event carries both the local point, the widget's centre, and the same point on the
    // screen, as a real pointer rest would.
    QHelpEvent event(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    // An empty string means the widget offered no tip for this event.
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

QLabel* status_part(MainWindow& window, int part) {
    // Parts are taken as the status bar's QLabel children in findChildren order, so part 0 is the
    // first such label found.
    return qobject_cast<QStatusBar*>(window.control(Control::状态条1))->findChildren<QLabel*>()[part];
}

TEST(ToolTips, ADeadNetworkIsToldFromAWrongPasswordByHovering) {
    // The server exists only inside the inner block, so its port is free and closed by the time
    // the App connects, and every request is refused.
    int port = 0;
    {
        const test_support::RawServer gone{test_support::RawReply{}};
        port = gone.port();
    }
    App app(Endpoints::demo(port));
    MainWindow& window = app.window();
    QWidget* login_status = window.control(Control::标签_登陆状态);
    // Demo endpoints put a service prefix ("login.", "list.") before this host, and the tips are
    // expected to name the full host with port.
    const QString host = QStringLiteral("trialdesk.localhost:") + QString::number(port);

    QTest::mouseClick(window.control(Control::按钮_登陆), Qt::LeftButton);
    EXPECT_EQ(window.text(Control::标签_登陆状态), gbk(u8"状态：网络错误"));
    EXPECT_EQ(hover(login_status), to_qstring(u8"网络错误：连接被拒绝（login.") + host + to_qstring(u8"）"));

    // Collecting is enabled by hand here, since signing in failed and would not have enabled it.
    window.set_enabled(Control::按钮_采集, true);
    QTest::mouseClick(window.control(Control::按钮_采集), Qt::LeftButton);
    // The button's caption returning to 开始采集 marks the end of the collecting run, even though the
    // run failed; the wait is at most 10 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.text(Control::按钮_采集) == gbk(u8"开始采集"); }, 10000));
    EXPECT_EQ(status_part(window, 0)->text(), to_qstring(u8"工作状态：商品采集完成..."));
    EXPECT_EQ(hover(status_part(window, 0)), to_qstring(u8"网络错误：连接被拒绝（list.") + host + to_qstring(u8"）"));

    // A new text takes away the tip that explained the old one.
    window.set_part_text(0, gbk(u8"工作状态：正在自动申请中..."));
    window.set_text(Control::标签_登陆状态, gbk(u8"状态：正在登陆"));
    // Both tips are cleared once their texts change, the status part's through set_part_text and
    // the label's through set_text.
    EXPECT_EQ(hover(status_part(window, 0)), QString());
    EXPECT_EQ(hover(login_status), QString());
}

}  // namespace
}  // namespace trialdesk
