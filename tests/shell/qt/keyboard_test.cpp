#include <set>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "shell/form_layout.h"
#include "shell/qt/list_view.h"
#include "shell/qt/listing_model.h"
#include "shell/qt/qt_text.h"
#include "shell_fixture.h"

namespace trialdesk {
namespace {

using testing::ShellTest;

// The keyboard as a new user tries it, on the active window.
class KeyboardTest : public ShellTest {
protected:
    KeyboardTest() {
        window().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window()));
    }

    static QWidget* focus() { return QApplication::focusWidget(); }
    static QString focus_name() { return focus() ? focus()->objectName() : QStringLiteral("(none)"); }
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(focus(), static_cast<Qt::Key>(key), modifiers);
    }
    void enable_everything() {
        for (Control control : kAllControls) window().set_enabled(control, true);
    }
    void add_rows(int count) {
        for (int i = 0; i < count; ++i)
            window().append_row({ascii(std::to_string(i + 1)), ascii("t"), ascii("1"), ascii("2"), ascii("x"),
                                 ascii("9"), ascii("http://vip.trialdesk.localhost/9.html")});
        window().listing()->publish();
    }
};

bool takes_focus(ControlKind kind) {
    return kind != ControlKind::label && kind != ControlKind::group_box && kind != ControlKind::picture_box &&
           kind != ControlKind::status_bar;
}

TEST_F(KeyboardTest, FocusStartsInTheAccountBoxAndTabReachesEveryControlOnceAndLeavesTheList) {
    EXPECT_EQ(focus_name(), QStringLiteral("编辑框_用户名"));
    enable_everything();
    add_rows(5);

    // A group of radio buttons is one stop, at its checked button; the
    // arrows move within the group.
    std::set<QString> expected;
    for (const FormControl& entry : form_controls())
        if (takes_focus(entry.kind) && (entry.kind != ControlKind::radio_button || window().is_checked(entry.control)))
            expected.insert(to_qstring(form_name(entry.control)));

    std::vector<QString> walked{focus_name()};
    for (std::size_t i = 0; i < 2 * expected.size(); ++i) {
        press(Qt::Key_Tab);
        if (focus_name() == walked.front()) break;
        walked.push_back(focus_name());
    }
    EXPECT_EQ(focus_name(), QStringLiteral("编辑框_用户名"));  // round again, never trapped
    EXPECT_EQ(std::set<QString>(walked.begin(), walked.end()), expected);
    EXPECT_EQ(walked.size(), expected.size());  // each once

    // In the order the form reads: the login first, the action buttons
    // together, forwards, and the list last, then round to the login.
    const auto at = [&](const char8_t* name) {
        return std::find(walked.begin(), walked.end(), to_qstring(name)) - walked.begin();
    };
    EXPECT_EQ(at(u8"编辑框_密码"), 1);
    EXPECT_EQ(at(u8"按钮_登陆"), 2);
    EXPECT_EQ(at(u8"按钮_全选"), at(u8"按钮_采集") + 1);
    EXPECT_EQ(at(u8"按钮_清空列表"), at(u8"按钮_全选") + 1);
    EXPECT_EQ(at(u8"按钮_开始申请"), at(u8"编辑框_间隔") + 1);
    EXPECT_EQ(at(u8"超级列表框1"), static_cast<std::ptrdiff_t>(walked.size()) - 1);

    press(Qt::Key_Backtab);
    EXPECT_EQ(focus_name(), QStringLiteral("超级列表框1"));
    press(Qt::Key_Backtab);
    EXPECT_EQ(focus_name(), QStringLiteral("按钮_开始申请"));
}

TEST_F(KeyboardTest, ArrowsChooseTheNextRadioButtonOfAGroupAsAClickDoes) {
    window().control(Control::单选框_最新)->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Down);
    EXPECT_EQ(focus_name(), QStringLiteral("单选框_价格"));
    EXPECT_TRUE(window().is_checked(Control::单选框_价格));
    EXPECT_TRUE(window().control(Control::组合框_价格)->isEnabled());  // the sort interlock ran
    EXPECT_FALSE(window().control(Control::组合框_最新上线)->isEnabled());

    window().control(Control::单选框_全部商品)->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Right);
    EXPECT_EQ(focus_name(), QStringLiteral("单选框_潮流女装"));
    EXPECT_TRUE(window().is_checked(Control::单选框_潮流女装));
}

TEST_F(KeyboardTest, EnterMovesFromAccountToPasswordAndSignsIn) {
    QTest::keyClicks(focus(), QStringLiteral("demo"));
    press(Qt::Key_Return);
    EXPECT_EQ(focus_name(), QStringLiteral("编辑框_密码"));
    QTest::keyClicks(focus(), QStringLiteral("demo123"));
    press(Qt::Key_Enter);  // the one on the number pad
    EXPECT_EQ(window().text(Control::标签_登陆状态), gbk(u8"状态：登陆成功"));
    EXPECT_TRUE(window().control(Control::按钮_采集)->isEnabled());
}

TEST_F(KeyboardTest, EnterOrSpaceOnAFocusedButtonPressesItOnceAHeldKeyOnce) {
    window().set_enabled(Control::按钮_全选, true);
    window().control(Control::按钮_全选)->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    EXPECT_EQ(window().text(Control::按钮_全选), gbk(u8"反选"));
    press(Qt::Key_Space);
    EXPECT_EQ(window().text(Control::按钮_全选), gbk(u8"全选"));

    // A held Enter repeats its press: the toggle turns once.
    press(Qt::Key_Return);
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(focus(), &repeat);
    }
    EXPECT_EQ(window().text(Control::按钮_全选), gbk(u8"反选"));
}

TEST_F(KeyboardTest, SpaceTicksAndUnticksTheSelectedRowAndTheArrowsRefreshNothing) {
    add_rows(3);
    window().list_view()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    const int row = window().current_row();
    ASSERT_GE(row, 0);
    press(Qt::Key_Right);  // the current cell moves; the row stays
    press(Qt::Key_Right);
    press(Qt::Key_Space);
    EXPECT_EQ(window().check_state(row), 1);
    press(Qt::Key_Space);
    EXPECT_EQ(window().check_state(row), 0);
    press(Qt::Key_Space);
    EXPECT_EQ(window().check_state(row), 1);
    int checked = 0;
    for (int r = 0; r < window().row_count(); ++r) checked += window().check_state(r);
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(demo_.requests().empty());  // no click: the panel was not refreshed
}

// Dark pixels along the top and bottom edges of a row, as drawn now.
int framed_pixels(ListView* view, int row) {
    const QModelIndex first = view->model()->index(row, 0);
    const QRect rect(0, view->visualRect(first).top(), view->viewport()->width(), view->visualRect(first).height());
    const QImage image = view->viewport()->grab(rect).toImage();
    int dark = 0;
    for (int y : {0, 1, image.height() - 2, image.height() - 1})
        for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 80;
    return dark;
}

TEST_F(KeyboardTest, TheSelectedRowIsFramedWhileTheListHasTheFocus) {
    add_rows(3);
    window().list_view()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    const int row = window().current_row();
    ASSERT_GE(row, 0);
    press(Qt::Key_Right);  // the current cell in a column of its own; the frame runs round the row
    EXPECT_GT(framed_pixels(window().list_view(), row), 2 * window().list_view()->viewport()->width() / 3);
    EXPECT_EQ(framed_pixels(window().list_view(), row == 0 ? 1 : 0), 0);

    press(Qt::Key_Tab);  // the focus leaves: the frame goes, the selection stays
    EXPECT_EQ(window().current_row(), row);
    EXPECT_EQ(framed_pixels(window().list_view(), row), 0);
}

TEST_F(KeyboardTest, ANumberWiderThanItsBoxShowsItsFirstDigitsOnceTheFocusLeaves) {
    auto* interval = widget<QLineEdit>(Control::编辑框_间隔);
    interval->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(interval, QStringLiteral("120000"));
    ASSERT_GT(interval->fontMetrics().horizontalAdvance(interval->text()), interval->contentsRect().width());
    EXPECT_EQ(interval->cursorPosition(), 6);

    // A context menu takes the focus only for a while: typing goes on where it was.
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(interval, &popup);
    EXPECT_EQ(interval->cursorPosition(), 6);

    press(Qt::Key_Tab);
    EXPECT_NE(focus(), interval);
    EXPECT_EQ(interval->cursorPosition(), 0);
    EXPECT_EQ(interval->text(), QStringLiteral("120000"));  // the clamp keeps it
}

}  // namespace
}  // namespace trialdesk
