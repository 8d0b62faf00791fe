/*
 * Checks the main window against its form description: each control in form_controls is found
 * exactly once by its form name, with the expected widget kind and parent. Other tests check the
 * geometry, the start-up states and texts, and the names given to screen readers. has_kind maps
 * each ControlKind to the Qt class its widget must have. caption_gap reads a caption's painted
 * pixels to find the blank space a number box must sit in. Each test only reads the window that
 * ShellTest builds, and changes it only to add list rows.
 */
#include <set>
#include <vector>

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>

#include "shell/form_layout.h"
#include "shell/qt/list_view.h"
#include "shell/qt/listing_model.h"
#include "shell/qt/qt_text.h"
#include "shell_fixture.h"

namespace trialdesk {
namespace {

using testing::ShellTest;

// Converts a UTF-8 literal so it can be compared with Qt widget texts.
QString u(std::u8string_view text) {
    return to_qstring(text);
}

class FormTest : public ShellTest {};

// Labels and picture boxes both map to QLabel, so those two kinds are not told apart; a kind the
// switch doesn't list gives false.
bool has_kind(QWidget* widget, ControlKind kind) {
    switch (kind) {
    case ControlKind::list_view: return qobject_cast<QTableView*>(widget) != nullptr;
    case ControlKind::group_box: return qobject_cast<QGroupBox*>(widget) != nullptr;
    case ControlKind::push_button: return qobject_cast<QPushButton*>(widget) != nullptr;
    case ControlKind::label: return qobject_cast<QLabel*>(widget) != nullptr;
    case ControlKind::edit_box: return qobject_cast<QLineEdit*>(widget) != nullptr;
    case ControlKind::check_box: return qobject_cast<QCheckBox*>(widget) != nullptr;
    case ControlKind::radio_button: return qobject_cast<QRadioButton*>(widget) != nullptr;
    case ControlKind::combo_box: return qobject_cast<QComboBox*>(widget) != nullptr;
    case ControlKind::picture_box: return qobject_cast<QLabel*>(widget) != nullptr;
    case ControlKind::status_bar: return qobject_cast<QStatusBar*>(widget) != nullptr;
    }
    return false;
}

TEST_F(FormTest, EveryControlExistsOnceByItsFormNameWithItsKindAndParent) {
    std::set<Control> described;
    for (const FormControl& entry : form_controls()) {
        const QString name = to_qstring(form_name(entry.control));
        SCOPED_TRACE(name.toStdString());
        described.insert(entry.control);
        const auto found = window().findChildren<QWidget*>(name);
        // Exactly one widget per name, so a missing or duplicated form name fails here.
        ASSERT_EQ(found.size(), 1);
        EXPECT_TRUE(has_kind(found.front(), entry.kind));
        // An entry without a parent must sit directly on the window.
        const QWidget* parent = entry.parent ? window().control(*entry.parent) : &window();
        EXPECT_EQ(found.front()->parentWidget(), parent);
    }
    // Repeated entries collapse in the set, so the sizes match only when each of kAllControls has
    // at least one entry.
    EXPECT_EQ(described.size(), std::size(kAllControls));
}

TEST_F(FormTest, WindowAndControlsSitWhereTheFormPutsThem) {
    EXPECT_EQ(window().size(), QSize(677, 605));
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(window().minimumSize(), window().maximumSize());  // fixed frame
    EXPECT_TRUE(window().windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window().windowFlags() & Qt::WindowMaximizeButtonHint);
    // The title carries the demo publisher host with the port of this run.
    EXPECT_EQ(window().windowTitle().toStdString(),
              "TrialDesk - publisher.trialdesk.localhost:" + std::to_string(demo_.port()));

    // Each rectangle is x, y, width and height relative to the control's parent.
    const struct {
        Control control;
        QRect place;
    } cases[] = {
        {Control::超级列表框1, {4, 10, 497, 403}},      {Control::状态条1, {0, 585, 677, 20}},
        {Control::按钮_采集, {505, 529, 63, 24}},       {Control::按钮_开始申请, {606, 556, 67, 24}},
        {Control::编辑框_密码, {45, 40, 115, 18}},      {Control::单选框_剩余份数, {7, 113, 24, 16}},
        {Control::组合框_最新上线, {24, 18, 138, 20}},  {Control::单选框_美食特产, {89, 63, 75, 24}},
        {Control::图片框_商品图片, {275, 13, 215, 101}}, {Control::标签_商品详情, {83, 146, 400, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(form_name(c.control));
        EXPECT_EQ(window().control(c.control)->geometry(), c.place);
    }
}

// The blank run between the caption's text before the five-blank gap and
// the text after it, as x positions in the parent, read from the pixels the
// control paints: the widest run of columns without ink after the text
// starts.
struct Gap {
    // The defaults form an empty run, since last - first + 1 = -1 - 0 + 1 = 0, so any real blank
    // run is wider.
    int first_blank = 0;
    int last_blank = -1;
};

Gap caption_gap(QWidget* captioned) {
    const QImage image = captioned->grab().toImage();
    std::vector<bool> ink(static_cast<std::size_t>(image.width()), false);
    // A column has ink when any of its pixels has a gray value below 140.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 140) ink[static_cast<std::size_t>(x)] = true;
    Gap widest;
    int run_start = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (!ink[static_cast<std::size_t>(x)]) {
            if (run_start < 0) run_start = x;
            continue;
        }
        // run_start > 0 skips a blank run starting at the left edge, which comes before the text;
        // a run that reaches the right edge is never closed by ink and so never counts. Blank
        // columns 40 to 69 followed by ink at 70 give 70 - 40 = 30, a run of 30 columns that
        // replaces widest if it is wider.
        if (run_start > 0 && x - run_start > widest.last_blank - widest.first_blank + 1)
            widest = {run_start, x - 1};
        run_start = -1;
    }
    // Adds the control's x to move both ends from the control's own coordinates to its parent's.
    return {captioned->x() + widest.first_blank, captioned->x() + widest.last_blank};
}

TEST_F(FormTest, NumberBoxesSitInTheGapsOfTheirCaptionsAndShowFourDigits) {
    // The caption reads around the number: the box covers no character.
    const struct {
        Control box, captioned;
    } cases[] = {
        {Control::编辑框_页数, Control::选择框_采集页数},
        {Control::编辑框_份数, Control::选择框_份数过滤},
        {Control::编辑框_人数, Control::选择框_人数过滤},
        {Control::编辑框_间隔, Control::标签8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(form_name(c.box));
        auto* box = widget<QLineEdit>(c.box);
        const Gap gap = caption_gap(window().control(c.captioned));
        // The gap must be at least 20 columns wide to hold a box at all.
        EXPECT_GE(gap.last_blank - gap.first_blank + 1, 20);
        EXPECT_GE(box->x(), gap.first_blank);
        // The box's last column, x + width - 1, must not pass the gap's last blank column.
        EXPECT_LE(box->x() + box->width() - 1, gap.last_blank);
        // The box may be wider than the form asks, but never narrower, and keeps the form's y.
        EXPECT_GE(box->width(), form_control(c.box).width);
        EXPECT_EQ(box->y(), form_control(c.box).y);
        // Four digits fit inside the frame and Qt's text margins.
        EXPECT_LE(box->fontMetrics().horizontalAdvance(QStringLiteral("1000")), box->width() - 6);
    }
}

TEST_F(FormTest, InitialStateAfterStartUp) {
    const std::set<Control> disabled = {Control::组合框_份数, Control::组合框_人气,     Control::组合框_价格,
                                        Control::组合框_剩余份数, Control::按钮_全选, Control::按钮_采集,
                                        Control::按钮_开始申请, Control::按钮_清空列表};
    for (Control control : kAllControls) {
        SCOPED_TRACE(form_name(control));
        // Enabled exactly when the control is missing from the disabled set.
        EXPECT_EQ(window().control(control)->isEnabled(), disabled.count(control) == 0);
        // The address label is the only control hidden at start-up.
        EXPECT_EQ(window().control(control)->isVisible(), control != Control::标签_商品地址);
    }

    const struct {
        Control combo;
        QStringList entries;
    } combos[] = {
        {Control::组合框_最新上线, {u(u8"最新上线"), u(u8"最早上线")}},
        {Control::组合框_价格, {u(u8"价格从高到低"), u(u8"价格从低到高")}},
        {Control::组合框_人气, {u(u8"人气从高到低"), u(u8"人气从低到高")}},
        {Control::组合框_份数, {u(u8"份数从多到少"), u(u8"份数从少到多")}},
        {Control::组合框_剩余份数, {u(u8"剩余份数从多到少"), u(u8"剩余份数从少到多")}},
        {Control::组合框_是否免邮, {u(u8"全部"), u(u8"免邮"), u(u8"收邮")}},
    };
    for (const auto& c : combos) {
        SCOPED_TRACE(form_name(c.combo));
        auto* combo = widget<QComboBox>(c.combo);
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
        EXPECT_EQ(entries, c.entries);
        EXPECT_FALSE(combo->isEditable());
        // Each combo box starts on its first entry.
        EXPECT_EQ(window().selected_entry(c.combo), 0);
    }

    EXPECT_EQ(window().text(Control::按钮_采集), gbk(u8"开始采集"));
    EXPECT_EQ(window().text(Control::按钮_全选), gbk(u8"全选"));
    EXPECT_EQ(window().text(Control::标签8), gbk(u8"间隔：     毫秒"));
    EXPECT_EQ(window().text(Control::标签_登陆状态), gbk(u8"状态：未登陆"));
    EXPECT_EQ(window().text(Control::编辑框_间隔), ascii("500"));
    EXPECT_EQ(window().text(Control::编辑框_页数), ascii("10"));
    EXPECT_EQ(window().text(Control::编辑框_份数), ascii("100"));
    EXPECT_EQ(window().text(Control::编辑框_人数), ascii("1000"));
    EXPECT_EQ(window().text(Control::编辑框_用户名), GbkText());
    for (Control radio : {Control::单选框_最新试用, Control::单选框_全部商品, Control::单选框_最新})
        EXPECT_TRUE(window().is_checked(radio)) << form_name(radio);
    for (Control radio : {Control::单选框_近期试用, Control::单选框_综合试用, Control::单选框_价格,
                          Control::选择框_采集页数, Control::选择框_份数过滤, Control::选择框_人数过滤})
        EXPECT_FALSE(window().is_checked(radio)) << form_name(radio);

    const auto parts = widget<QStatusBar>(Control::状态条1)->findChildren<QLabel*>();
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0]->text(), u(u8"工作状态：待机中.."));
    EXPECT_EQ(parts[1]->text(), u(u8"申请成功：0个"));
    EXPECT_EQ(parts[2]->text(), u(u8"申请失败：0个"));
    // The status bar parts start at x 200 and 350, and each part ends before the next one starts.
    EXPECT_EQ(parts[0]->geometry().right() + 2, 199);
    EXPECT_EQ(parts[1]->geometry().left(), 200);
    EXPECT_EQ(parts[1]->geometry().right() + 2, 349);
    EXPECT_EQ(parts[2]->geometry().left(), 350);

    EXPECT_EQ(widget<QLabel>(Control::标签_登陆状态)->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(widget<QLabel>(Control::标签_商品详情)->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(widget<QLabel>(Control::标签5)->font().pixelSize(), 12);
    auto* password = widget<QLineEdit>(Control::编辑框_密码);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    // Masking is read from the style hint, because the echo mode alone doesn't fix the character
    // shown.
    EXPECT_EQ(password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, password), '*');
}

TEST_F(FormTest, ListViewIsAReportWithCheckBoxesAndTheEightColumns) {
    auto* view = window().list_view();
    EXPECT_TRUE(view->showGrid());
    EXPECT_EQ(view->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(view->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(view->isSortingEnabled());
    // Headers can't be clicked and sorting is off, so the row order is the order in which rows
    // were appended.
    EXPECT_FALSE(view->horizontalHeader()->sectionsClickable());

    // The two columns of width 0 take no space in the header.
    const struct {
        const char8_t* title;
        int width;
        Qt::Alignment alignment;
    } columns[] = {
        {u8"ID", 46, Qt::AlignLeft},      {u8"商品名称", 206, Qt::AlignLeft}, {u8"试用份数", 60, Qt::AlignRight},
        {u8"申请人数", 60, Qt::AlignRight}, {u8"是否包邮", 60, Qt::AlignRight}, {u8"商品ID", 0, Qt::AlignLeft},
        {u8"商品地址", 0, Qt::AlignLeft},   {u8"申请状态", 60, Qt::AlignLeft},
    };
    ASSERT_EQ(view->model()->columnCount(), 8);
    // A row with a single cell is enough for the model to report each column's alignment and
    // flags.
    window().append_row({ascii("1")});
    window().listing()->publish();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const auto& c = columns[i];
        EXPECT_EQ(view->model()->headerData(i, Qt::Horizontal).toString(), u(c.title));
        EXPECT_EQ(window().column_width(i), c.width);
        EXPECT_EQ(view->horizontalHeader()->sectionSize(i), c.width);
        const auto alignment = view->model()->index(0, i).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        // Only the horizontal part of the alignment is compared, so a vertical flag doesn't
        // matter.
        EXPECT_EQ(alignment & Qt::AlignHorizontal_Mask, c.alignment);
    }
    // The first column carries the check box, and cells can't be edited.
    EXPECT_TRUE(view->model()->flags(view->model()->index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(view->model()->flags(view->model()->index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(FormTest, ScreenReadersGetNamesTextsAndCheckStates) {
    const struct {
        Control control;
        const char8_t* name;
    } names[] = {
        {Control::编辑框_用户名, u8"账号"},   {Control::编辑框_密码, u8"密码"},
        {Control::编辑框_间隔, u8"间隔 毫秒"}, {Control::编辑框_页数, u8"只采集前 页商品"},
        {Control::编辑框_人数, u8"只保留人数 -的商品"}, {Control::单选框_最新, u8"最新"},
        {Control::单选框_剩余份数, u8"剩余份数"},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(form_name(n.control));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window().control(n.control));
        ASSERT_NE(accessible, nullptr);
        // The accessible name reads the caption text around the box, as with the interval box
        // between its two words.
        EXPECT_EQ(accessible->text(QAccessible::Name), u(n.name));
    }

    // On Linux a combo box's name is its entry; the label beside it (and
    // the group box around it) are announced through "labelled by".
    QAccessibleInterface* shipping = QAccessible::queryAccessibleInterface(window().control(Control::组合框_是否免邮));
    // Collects the names of every interface related to the combo box as its Label.
    QStringList labels;
    for (const auto& relation : shipping->relations(QAccessible::Label)) labels << relation.first->text(QAccessible::Name);
    EXPECT_TRUE(labels.contains(u(u8"是否包邮："))) << labels.join(QStringLiteral(", ")).toStdString();

    window().append_row({ascii("1"), gbk(u8"保温杯"), ascii("5")});
    window().append_row({ascii("2"), gbk(u8"茶叶"), ascii("10")});
    // Checks row 1 only, so the table must report row 0 unchecked and row 1 checked.
    window().set_check_state(1, 1);
    window().listing()->publish();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(window().list_view());
    ASSERT_NE(list, nullptr);
    QAccessibleTableInterface* table = list->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->columnCount(), 8);
    EXPECT_EQ(table->cellAt(0, 1)->text(QAccessible::Name), u(u8"保温杯"));
    EXPECT_EQ(table->cellAt(1, 2)->text(QAccessible::Name), QStringLiteral("10"));
    EXPECT_FALSE(table->cellAt(0, 0)->state().checked);
    EXPECT_TRUE(table->cellAt(1, 0)->state().checked);
    EXPECT_TRUE(table->cellAt(1, 0)->state().checkable);
}

}  // namespace
}  // namespace trialdesk
