/*
 * Checks the tool tips that explain failures. Sign-in, collection and an apply run are each
 * pointed at a port where nothing listens. The status label, the first status bar part and the
 * result cells then carry a short caption, while hovering shows the full network error with its
 * host. hover sends a ToolTip help event straight to a widget and reads what QToolTip shows;
 * status_part picks one of the status bar's labels. Each test builds its own App rather than using
 * ShellTest, because it needs a port with no service behind it.
 */
#include <optional>
#include <string>

#include <QHelpEvent>
#include <QLabel>
#include <QStatusBar>
#include <QToolTip>

#include "shell/qt/list_view.h"
#include "shell/qt/listing_model.h"
#include "shell/qt/main_window.h"
#include "shell/qt/qt_text.h"
#include "support/raw_server.h"
#include "shell_fixture.h"

namespace trialdesk {
namespace {

// What the pointer resting on `widget`, at `at` or in its middle, shows.
QString hover(QWidget* widget, std::optional<QPoint> at = std::nullopt) {
    // Hiding first keeps readings apart; otherwise a tip still visible from the last hover would
    // be read back as this one's.
    QToolTip::hideText();  // fades out: wait until the last tip is gone
    // A tip that never fades yields a marker string, so the comparison fails visibly instead of
    // the test hanging.
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000)) return QStringLiteral("(stuck)");
    const QPoint point = at.value_or(widget->rect().center());
    // Sends the same point as both the local and the global position, as Qt does when the pointer
    // rests there.
    QHelpEvent event(QEvent::ToolTip, point, widget->mapToGlobal(point));
    QApplication::sendEvent(widget, &event);
    // An empty string means no tip appeared.
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

QLabel* status_part(MainWindow& window, int part) {
    // Parts are the status bar's QLabel children in findChildren order, so part 0 is the first
    // label found.
    return qobject_cast<QStatusBar*>(window.control(Control::状态条1))->findChildren<QLabel*>()[part];
}

TEST(ToolTips, ADeadNetworkIsToldFromAWrongPasswordByHovering) {
    int port = 0;
    {
        // The server exists only to obtain a free port. It is destroyed at the end of the block,
        // so connections to that port are then refused.
        const test_support::RawServer gone{test_support::RawReply{}};
        port = gone.port();
    }
    App app(Endpoints::demo(port));
    MainWindow& window = app.window();
    QWidget* login_status = window.control(Control::标签_登陆状态);
    // Each error names the subdomain it tried, e.g. login.trialdesk.localhost:<port> for sign-in.
    const QString host = QStringLiteral("trialdesk.localhost:") + QString::number(port);

    QTest::mouseClick(window.control(Control::按钮_登陆), Qt::LeftButton);
    // The label keeps only the short caption; the reason and host appear only on hover.
    EXPECT_EQ(window.text(Control::标签_登陆状态), gbk(u8"状态：网络错误"));
    EXPECT_EQ(hover(login_status), to_qstring(u8"网络错误：连接被拒绝（login.") + host + to_qstring(u8"）"));

    // Enabled by hand because no sign-in has succeeded to enable it.
    window.set_enabled(Control::按钮_采集, true);
    QTest::mouseClick(window.control(Control::按钮_采集), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.text(Control::按钮_采集) == gbk(u8"开始采集"); }, 10000));
    EXPECT_EQ(status_part(window, 0)->text(), to_qstring(u8"工作状态：采集失败，连接被拒绝"));
    EXPECT_EQ(hover(status_part(window, 0)), to_qstring(u8"网络错误：连接被拒绝（list.") + host + to_qstring(u8"）"));

    // A new text takes away the tip that explained the old one.
    window.set_part_text(0, gbk(u8"工作状态：正在自动申请中..."));
    // Writing new text to a control drops the tip that explained the old text.
    window.set_text(Control::标签_登陆状态, gbk(u8"状态：正在登陆"));
    EXPECT_EQ(hover(status_part(window, 0)), QString());
    EXPECT_EQ(hover(login_status), QString());
}

TEST(ToolTips, AnApplyRunAgainstNoServiceEndsAfterThreeRowsAndEachTellsWhy) {
    int port = 0;
    {
        const test_support::RawServer gone{test_support::RawReply{}};
        port = gone.port();
    }
    App app(Endpoints::demo(port));
    MainWindow& window = app.window();
    const QString host = QStringLiteral("trialdesk.localhost:") + QString::number(port);
    const QString refused = to_qstring(u8"网络错误：连接被拒绝（vip.") + host + to_qstring(u8"）");
    // Four checked rows pointing at vip on the dead port. Each has an old result, so a row the run
    // never reached can be told apart.
    for (int row = 0; row < 4; ++row) {
        const std::string id = std::to_string(row + 1);
        window.append_row({ascii(id), ascii("t"), ascii("5"), ascii("9"), ascii("x"), ascii(id),
                           ascii("http://vip.trialdesk.localhost:" + std::to_string(port) + "/" + id + ".html")});
        window.set_check_state(row, 1);
        window.set_cell_text(row, kColumnResult, ascii("old"));
    }
    // An interval of zero keeps the run from pausing between rows.
    window.set_text(Control::编辑框_间隔, ascii("0"));
    window.set_enabled(Control::按钮_开始申请, true);
    QTest::mouseClick(window.control(Control::按钮_开始申请), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.text(Control::按钮_开始申请) == gbk(u8"开始申请"); }, 10000));

    // The run is abandoned after three refused rows, so the fourth row keeps old.
    EXPECT_EQ(status_part(window, 0)->text(), to_qstring(u8"工作状态：申请中止，连接被拒绝"));
    EXPECT_EQ(hover(status_part(window, 0)), refused);
    // Pushes the window's pending row changes into the model the view reads, before the model is
    // inspected.
    window.listing()->publish();
    QAbstractItemModel* model = window.list_view()->model();
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const QModelIndex cell = model->index(row, kColumnResult);
        EXPECT_EQ(cell.data().toString(), row < 3 ? to_qstring(u8"申请失败") : QStringLiteral("old"));
        // A cell without a tip of its own shows its whole text.
        EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), row < 3 ? refused : QStringLiteral("old"));
    }
    auto* view = window.list_view();
    // Hovering the viewport at the centre of row 1's result cell shows the same reason as the
    // model's tool tip role.
    EXPECT_EQ(hover(view->viewport(), view->visualRect(model->index(1, kColumnResult)).center()), refused);
}

}  // namespace
}  // namespace trialdesk
