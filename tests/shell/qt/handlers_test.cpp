/*
 * Checks the window's own event handling without any network traffic. The page and interval boxes
 * are clamped when they lose focus, the number boxes take only digits and minus, and the
 * select-all button toggles. The tests also cover clearing the list, the radio groups with the
 * sort interlock that enables one combo box, and that clicks reach the functions in
 * window().hooks. HandlersTest adds helpers that send a focus-out with a chosen reason, fill the
 * list with numbered rows, read every row's check state and enable the four buttons that start out
 * disabled.
 */
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "shell/qt/list_view.h"
#include "shell/qt/listing_model.h"
#include "shell_fixture.h"

namespace trialdesk {
namespace {

using testing::ShellTest;

class HandlersTest : public ShellTest {
protected:
    // Sends the focus-out straight to the edit without moving focus elsewhere; the default Tab
    // reason is one that makes the box clamp.
    void lose_focus(Control edit, Qt::FocusReason reason = Qt::TabFocusReason) {
        QFocusEvent event(QEvent::FocusOut, reason);
        QApplication::sendEvent(window().control(edit), &event);
    }
    void add_rows(int count) {
        // Each row holds only its number cell, starting at 1.
        for (int i = 0; i < count; ++i) window().append_row({ascii(std::to_string(i + 1))});
        window().listing()->publish();
    }
    std::vector<int> check_states() {
        std::vector<int> states;
        for (int row = 0; row < window().row_count(); ++row) states.push_back(window().check_state(row));
        return states;
    }
    void enable_buttons() {
        for (Control button : {Control::按钮_全选, Control::按钮_采集, Control::按钮_开始申请, Control::按钮_清空列表})
            window().set_enabled(button, true);
    }
};

TEST_F(HandlersTest, ClampsOnFocusLoss) {
    // The page box is clamped to 1 through 999 and the interval box to 100 through 86400000, with
    // empty text counting as below the minimum. Text that isn't a plain number, such as 12-3,
    // stays as typed, and so does 007, which lies inside the range. Values past the 32-bit range,
    // such as 99999999999, still clamp to the maximum.
    const struct {
        Control edit;
        const char* typed;
        const char* after;
    } cases[] = {
        {Control::编辑框_页数, "0", "1"},      {Control::编辑框_页数, "-3", "1"},
        {Control::编辑框_页数, "", "1"},       {Control::编辑框_页数, "1000", "999"},
        {Control::编辑框_页数, "5000", "999"}, {Control::编辑框_页数, "999", "999"},
        {Control::编辑框_页数, "1", "1"},      {Control::编辑框_页数, "007", "007"},
        {Control::编辑框_页数, "12-3", "12-3"}, {Control::编辑框_间隔, "50", "100"},
        {Control::编辑框_间隔, "-1", "100"},   {Control::编辑框_间隔, "", "100"},
        {Control::编辑框_间隔, "100", "100"},  {Control::编辑框_间隔, "99999", "99999"},
        {Control::编辑框_间隔, "86400000", "86400000"}, {Control::编辑框_间隔, "86400001", "86400000"},
        {Control::编辑框_间隔, "2147483647", "86400000"}, {Control::编辑框_间隔, "99999999999", "86400000"},
        {Control::编辑框_份数, "0", "0"},  // the other boxes are never corrected
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(form_name(c.edit)) + " " + c.typed);
        window().set_text(c.edit, ascii(c.typed));
        lose_focus(c.edit);
        EXPECT_EQ(window().text(c.edit), ascii(c.after));
    }
}

TEST_F(HandlersTest, ContextMenuTakingTheFocusDoesNotClamp) {
    window().set_text(Control::编辑框_页数, ascii("0"));
    // A focus-out with the popup reason, as when a context menu opens, leaves the out-of-range 0
    // alone.
    lose_focus(Control::编辑框_页数, Qt::PopupFocusReason);
    EXPECT_EQ(window().text(Control::编辑框_页数), ascii("0"));
}

TEST_F(HandlersTest, IntegerBoxesTakeOnlyTypedDigitsAndMinus) {
    for (Control edit : {Control::编辑框_间隔, Control::编辑框_页数, Control::编辑框_份数, Control::编辑框_人数}) {
        SCOPED_TRACE(form_name(edit));
        auto* box = widget<QLineEdit>(edit);
        box->setText(QStringLiteral("12"));
        box->setCursorPosition(2);
        // A letter typed at the end is dropped.
        QTest::keyClicks(box, QStringLiteral("a"));
        EXPECT_EQ(box->text(), QStringLiteral("12"));
        QTest::keyClicks(box, QStringLiteral("x.+ "));
        EXPECT_EQ(box->text(), QStringLiteral("12"));
        // The minus sign is accepted anywhere, not only at the start, which is why 12-3 can be
        // typed.
        QTest::keyClicks(box, QStringLiteral("-3"));
        EXPECT_EQ(box->text(), QStringLiteral("12-3"));
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(box->text(), QStringLiteral("12-"));
    }
    // The user name box has no filter, so letters and a minus pass.
    auto* name = widget<QLineEdit>(Control::编辑框_用户名);
    QTest::keyClicks(name, QStringLiteral("ab-1"));
    EXPECT_EQ(name->text(), QStringLiteral("ab-1"));
}

TEST_F(HandlersTest, SelectAllChecksEveryRowThenUnchecksEveryRow) {
    enable_buttons();
    add_rows(4);
    click(Control::按钮_全选);
    EXPECT_EQ(window().text(Control::按钮_全选), gbk(u8"反选"));
    EXPECT_EQ(check_states(), (std::vector<int>{1, 1, 1, 1}));

    // Unchecked by hand while the caption shows "反选": stays unchecked, and
    // the next click unchecks all rather than inverting each.
    auto* model = window().list_view()->model();
    // Unchecks row 2 through the model, as a click on its check box would.
    model->setData(model->index(2, 0), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(check_states(), (std::vector<int>{1, 1, 0, 1}));
    click(Control::按钮_全选);
    EXPECT_EQ(window().text(Control::按钮_全选), gbk(u8"全选"));
    EXPECT_EQ(check_states(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(HandlersTest, SelectAllOnAnEmptyListOnlyTurnsTheCaption) {
    enable_buttons();
    // The caption toggles even with no rows to check.
    click(Control::按钮_全选);
    EXPECT_EQ(window().text(Control::按钮_全选), gbk(u8"反选"));
    click(Control::按钮_全选);
    EXPECT_EQ(window().text(Control::按钮_全选), gbk(u8"全选"));
    EXPECT_EQ(window().row_count(), 0);
}

TEST_F(HandlersTest, ClearingTheListChangesNothingElse) {
    enable_buttons();
    add_rows(30);
    window().set_column_width(kColumnTitle, 189);
    window().set_part_text(0, gbk(u8"工作状态：商品采集完成..."));
    click(Control::按钮_全选);
    // Sets a title width, a status text, the select-all caption and a selected row, all of which
    // clearing must leave alone except the selection.
    window().list_view()->selectRow(3);
    click(Control::按钮_清空列表);
    EXPECT_EQ(window().row_count(), 0);
    EXPECT_EQ(window().list_view()->model()->rowCount(), 0);
    EXPECT_EQ(window().current_row(), -1);
    EXPECT_EQ(window().column_width(kColumnTitle), 189);
    // The caption stays at 反选 after clearing.
    EXPECT_EQ(window().text(Control::按钮_全选), gbk(u8"反选"));
    // Rows appended afterwards number and show as in a fresh list.
    add_rows(1);
    EXPECT_EQ(window().list_view()->model()->rowCount(), 1);
    // A new row starts unchecked although the caption still reads 反选.
    EXPECT_EQ(window().check_state(0), 0);
}

TEST_F(HandlersTest, SortInterlockEnablesOnlyTheClickedRadiosComboBox) {
    const Control combos[] = {Control::组合框_最新上线, Control::组合框_价格, Control::组合框_人气,
                              Control::组合框_份数, Control::组合框_剩余份数};
    const auto enabled = [&] {
        std::vector<bool> states;
        for (Control combo : combos) states.push_back(window().control(combo)->isEnabled());
        return states;
    };
    // At start-up only the first combo box is enabled.
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false, false, false}));

    const struct {
        Control radio;
        std::vector<bool> enabled;
    } cases[] = {
        {Control::单选框_价格, {false, true, false, false, false}},
        {Control::单选框_剩余份数, {false, false, false, false, true}},
        {Control::单选框_剩余份数, {false, false, false, false, true}},  // already checked
        {Control::单选框_人气, {false, false, true, false, false}},
        {Control::单选框_份数, {false, false, false, true, false}},
        {Control::单选框_最新, {true, false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(form_name(c.radio));
        click(c.radio);
        EXPECT_TRUE(window().is_checked(c.radio));
        EXPECT_EQ(enabled(), c.enabled);
    }
    // The radio buttons of the other groups are left alone.
    EXPECT_TRUE(window().is_checked(Control::单选框_最新试用));
    EXPECT_TRUE(window().is_checked(Control::单选框_全部商品));
}

TEST_F(HandlersTest, RadioButtonsExcludeEachOtherWithinTheirGroupOnly) {
    // Two clicks in two different groups: each group keeps exactly one radio checked.
    click(Control::单选框_近期试用);
    click(Control::单选框_综合试用);
    EXPECT_FALSE(window().is_checked(Control::单选框_最新试用));
    EXPECT_TRUE(window().is_checked(Control::单选框_近期试用));
    EXPECT_FALSE(window().is_checked(Control::单选框_全部商品));
    EXPECT_TRUE(window().is_checked(Control::单选框_综合试用));
    EXPECT_TRUE(window().is_checked(Control::单选框_最新));
}

TEST_F(HandlersTest, EveryLeftClickInTheListReachesTheHookAfterTheSelection) {
    add_rows(3);
    std::vector<int> seen;  // the current row as the hook sees it
    // The hook records current_row at the moment it runs, which shows the selection is already
    // updated.
    window().hooks.list_clicked = [&] { seen.push_back(window().current_row()); };
    auto* view = window().list_view();
    const QRect row1 = view->visualRect(view->model()->index(1, 2));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row1.center());
    // A left click below the rows reaches the hook with current row -1.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(100, view->viewport()->height() - 5));
    // A right click never reaches the hook.
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, row1.center());
    EXPECT_EQ(seen, (std::vector<int>{1, -1}));

    // A click on a row's check box ticks it before the hook runs.
    std::vector<int> checks;
    window().hooks.list_clicked = [&] { checks.push_back(window().check_state(2)); };
    // Asks the style where it draws the check indicator in row 2's first cell, so the click lands
    // on the box itself.
    const QRect cell = view->visualRect(view->model()->index(2, 0));
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = cell;
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
    // The hook already sees the row as checked.
    EXPECT_EQ(checks, (std::vector<int>{1}));
}

TEST_F(HandlersTest, ButtonsAndTheDetailLabelReachTheirHooks) {
    enable_buttons();
    std::vector<std::string> calls;
    window().hooks.login_clicked = [&] { calls.push_back("login"); };
    window().hooks.apply_clicked = [&] { calls.push_back("apply"); };
    window().hooks.item_page_pressed = [&] { calls.push_back("item page"); };
    click(Control::按钮_登陆);
    click(Control::按钮_开始申请);
    QTest::mousePress(window().control(Control::标签_商品详情), Qt::LeftButton);
    // Only a left press on the detail label calls item_page_pressed; the right press adds nothing.
    QTest::mousePress(window().control(Control::标签_商品详情), Qt::RightButton);
    EXPECT_EQ(calls, (std::vector<std::string>{"login", "apply", "item page"}));
}

}  // namespace
}  // namespace trialdesk
