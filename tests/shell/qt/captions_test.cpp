/*
 * Signs in and collects a listing, sets the longest run-progress text, then moves the window to
 * each named test screen in turn. On each screen it first checks the scale the window chose, then
 * checks that every form control's text fits the room its style gives it. It also checks the
 * progress bar's text, and that the list's columns fit beside the vertical scroll bar. The helpers
 * measure text in each widget's own font and ask the widget's style for its content rectangle, so
 * the checks follow whatever font and size the screen's density produced.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QWindow>

#include "service/run_progress.h"
#include "shell/form_layout.h"
#include "shell/qt/list_view.h"
#include "shell/qt/qt_text.h"
#include "shell_fixture.h"

namespace trialdesk {
namespace {

using CaptionsTest = testing::ShellTest;

// Gives nullptr when no screen has the name; the caller asserts on that, so a missing test screen
// fails its case instead of dereferencing null.
QScreen* screen_named(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name) return screen;
    return nullptr;
}

// Measured in the widget's own font metrics, so a font changed by the window's scale on a denser
// screen is what gets measured.
int text_width(const QWidget* widget, const QString& text) {
    return widget->fontMetrics().horizontalAdvance(text);
}

// The room a control gives its caption: inside a button's frame, after a
// check box's box or a radio button's circle.
int caption_room(QWidget* widget) {
    // initFrom copies the widget's current rect, font and state into the option, so the style
    // reports the contents rect for the size the control has now. Check boxes and radio buttons
    // are tried first; every other widget is measured as a push button.
    QStyleOptionButton option;
    option.initFrom(widget);
    if (auto* check = qobject_cast<QCheckBox*>(widget))
        return check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check).width();
    if (auto* radio = qobject_cast<QRadioButton*>(widget))
        return radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio).width();
    return widget->style()->subElementRect(QStyle::SE_PushButtonContents, &option, widget).width();
}

// What every control shows is whole at each density, as the screen shows
// it: the text's extent in the control's font within the room the control
// gives it, and the list's columns beside its vertical scroll bar.
TEST_F(CaptionsTest, EveryCaptionWholeAndEveryColumnInViewAtEachDensity) {
    // Signing in and collecting over thirty rows gives the list enough rows for the vertical
    // scroll bar that the column check at the end expects to be visible.
    widget<QLineEdit>(Control::编辑框_用户名)->setText(QStringLiteral("demo"));
    widget<QLineEdit>(Control::编辑框_密码)->setText(QStringLiteral("demo123"));
    click(Control::按钮_登陆);
    click(Control::按钮_采集);
    ASSERT_TRUE(wait_until([&] { return window().text(Control::按钮_采集) == gbk(u8"开始采集"); }));
    ASSERT_TRUE(wait_until([&] { return window().list_view()->model()->rowCount() > 30; }));
    // The longest text a run shows: a day's interval after a hundred rows.
    window().set_run_progress(RunKind::apply, apply_progress(100, 100, 86'400'000));

    // At 96, 120, 144 and 192 dpi, and made smaller for the small screens.
    const struct {
        const char* screen;
        FormScale scale;
    } cases[] = {
        {"0 laptop", {1, 1}},         {"3 wide at 125 %", {1, 1}}, {"4 wide at 150 %", {1, 1}},
        {"5 wide at 200 %", {1, 1}},  {"1 netbook", {11, 12}},     {"2 dense", {10, 12}},
    };
    // Each screen's assertion on window().scale() comes before any measuring, so a wrong density
    // choice fails once here rather than as many scattered width failures.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        QScreen* screen = screen_named(QString::fromLatin1(c.screen));
        ASSERT_NE(screen, nullptr);
        window().windowHandle()->setScreen(screen);
        ASSERT_EQ(window().scale(), c.scale);
        for (const FormControl& entry : form_controls()) {
            SCOPED_TRACE(form_name(entry.control));
            QWidget* control = window().control(entry.control);
            switch (entry.kind) {
            case ControlKind::label: {
                auto* label = static_cast<QLabel*>(control);
                EXPECT_LE(text_width(label, label->text()), label->contentsRect().width());
                break;
            }
            case ControlKind::push_button:
            case ControlKind::check_box:
            case ControlKind::radio_button:
                EXPECT_LE(text_width(control, static_cast<QAbstractButton*>(control)->text()), caption_room(control));
                break;
            case ControlKind::group_box: {
                auto* group = static_cast<QGroupBox*>(control);
                // A group box title needs its text plus window().scale().apply(6) on each side
                // within the box's full width.
                EXPECT_LE(text_width(group, group->title()) + 2 * window().scale().apply(6), group->width());
                break;
            }
            case ControlKind::combo_box: {
                auto* combo = static_cast<QComboBox*>(control);
                QStyleOptionComboBox option;
                option.initFrom(combo);
                const QRect field =
                    combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
                for (int i = 0; i < combo->count(); ++i)
                    EXPECT_LE(text_width(combo, combo->itemText(i)), field.width()) << combo->itemText(i).toStdString();
                break;
            }
            case ControlKind::status_bar:
                for (const QLabel* part : control->findChildren<QLabel*>())
                    EXPECT_LE(text_width(part, part->text()) + part->indent(), part->contentsRect().width())
                        << part->text().toStdString();
                break;
            case ControlKind::list_view:
            // Edit boxes are checked by the test named here; list views and picture boxes show no
            // caption text.
            case ControlKind::edit_box:  // NumberBoxesSitInTheGapsOfTheirCaptionsAndShowFourDigits
            case ControlKind::picture_box:
                break;
            }
        }
        const QProgressBar* bar = window().progress_bar();
        EXPECT_LE(text_width(bar, bar->text()), bar->width());

        // The columns beside the list's vertical scroll bar, each title whole.
        ListView* list = window().list_view();
        EXPECT_TRUE(list->verticalScrollBar()->isVisible());
        const QHeaderView* header = list->horizontalHeader();
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        int columns_width = 0;
        for (int column = 0; column < kColumnCount; ++column) {
            SCOPED_TRACE(column);
            const int width = header->sectionSize(column);
            columns_width += width;
            // A zero-width column is hidden, so its title is not checked; its width of zero still
            // counts toward the sum.
            if (width == 0) continue;
            EXPECT_LE(text_width(header, to_qstring(list_columns()[static_cast<std::size_t>(column)].title)) +
                          2 * margin,
                      width);
        }
        // The viewport excludes the vertical scroll bar, so this sum fitting means no column hides
        // under the bar or needs horizontal scrolling.
        EXPECT_LE(columns_width, list->viewport()->width());
    }
}

}  // namespace
}  // namespace trialdesk
