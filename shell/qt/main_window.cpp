/*
 * The main window built from the form table: the constructor makes the list model and the form
 * style, creates every control, lays them out, wires buttons and list to the hooks, then sets up
 * keyboard use. The window operations cast the named control to the Qt type they need and do
 * nothing, or read as empty, false or -1, when it is another kind. Column widths are kept unscaled
 * in column_widths_ and shown through the current scale.
 */
#include "shell/qt/main_window.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStatusBar>

#include "shell/qt/control_factory.h"
#include "shell/qt/form_style.h"
#include "shell/form_layout.h"
#include "shell/qt/keyboard_use.h"
#include "shell/qt/list_context_menu.h"
#include "shell/qt/list_view.h"
#include "shell/qt/listing_model.h"
#include "shell/qt/picture_box.h"
#include "shell/qt/qt_text.h"
#include "shell/window_handlers.h"

namespace trialdesk {

namespace {

// Title, system menu, minimize and close, but no maximize hint: set_scale gives the window a fixed
// size.
constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                         Qt::WindowCloseButtonHint;

// The sort radio buttons; a click on any of them goes through sort_interlock.
constexpr Control kSortRadios[] = {Control::单选框_最新, Control::单选框_价格, Control::单选框_人气,
                                   Control::单选框_份数, Control::单选框_剩余份数};

QString caption_of(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    return {};
}

}  // namespace

MainWindow::MainWindow(const GbkText& publisher_home_url) : QWidget(nullptr, kWindowFlags) {
    setWindowTitle(to_qstring(window_title(publisher_home_url)));
    model_ = new ListingModel(this);
    const auto columns = list_columns();
    for (std::size_t i = 0; i < columns.size(); ++i) column_widths_[i] = columns[i].width;
    style_ = new FormStyle;
    // Parented to the window so it is freed with it; the controls that use it through setStyle do
    // not own it.
    style_->setParent(this);
    build_controls();
    // After build_controls: laying out reads the controls, list_, style_ and the status parts that
    // it stores.
    set_scale({1, 1});
    connect_handlers();
    set_up_keyboard_use(*this);
}

MainWindow::~MainWindow() = default;

void MainWindow::build_controls() {
    for (const FormControl& entry : form_controls()) {
        // A parent is looked up among the controls made so far, so form_controls() must list each
        // parent before its children.
        QWidget* parent = entry.parent ? control(*entry.parent) : this;
        QWidget* widget = create_control(entry, parent, model_);
        controls_[static_cast<std::size_t>(entry.control)] = widget;
        if (entry.kind == ControlKind::list_view) list_ = static_cast<ListView*>(widget);
        // Only check boxes and radio buttons take FormStyle, whose indicators follow the scale.
        if (entry.kind == ControlKind::check_box || entry.kind == ControlKind::radio_button) widget->setStyle(style_);
        if (entry.kind == ControlKind::status_bar) {
            status_parts_ = add_status_parts(static_cast<QStatusBar*>(widget));
            progress_ = add_progress_bar(static_cast<QStatusBar*>(widget));
        }
    }
    // Controls that a caption beside them names: edit boxes take their
    // screen-reader names from it.
    for (const FormControl& entry : form_controls()) {
        // A second pass: a buddy may come after its control in the table.
        if (!entry.buddy) continue;
        QWidget* widget = control(entry.control);
        QWidget* buddy = control(*entry.buddy);
        widget->setAccessibleName(accessible_name_from_caption(caption_of(buddy)));
        if (auto* label = qobject_cast<QLabel*>(buddy)) label->setBuddy(widget);
    }
}

void MainWindow::set_scale(FormScale scale) {
    // Same scale: nothing is relaid, and the columns keep whatever widths they show.
    if (scale == scale_) return;
    // Column widths are read in unscaled units under the old scale, before it changes, so a width
    // the user dragged survives: dragged to 150 at scale 1/1, it is read as 150 and set again
    // through the new scale.
    std::array<int, kColumnCount> widths{};
    for (int i = 0; i < kColumnCount; ++i) widths[static_cast<std::size_t>(i)] = column_width(i);
    scale_ = scale;
    style_->set_scale(scale_);
    // After the controls exist: each then gets a new style, and a line edit
    // takes its password character from its style only at such a change.
    setStyleSheet(form_style_sheet(scale_));
    setFixedSize(scale_.apply(kClientWidth), scale_.apply(kClientHeight));
    // Each control takes the new font and style now, not at its next
    // paint: the places below measure texts in it.
    for (const FormControl& entry : form_controls()) control(entry.control)->ensurePolished();
    for (const FormControl& entry : form_controls()) place_control(control(entry.control), entry, scale_);
    // Over the gap of their caption as this font draws it.
    for (const FormControl& entry : form_controls())
        if (entry.flags & kOverCaptionGap) place_over_caption_gap(control(entry.control), control(*entry.buddy));
    place_status_parts(status_parts_, scale_);
    place_progress_bar(progress_, scale_);
    // Rows stay one fixed height, now from the scaled font's line height plus 2.
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 2);
    // Widths come back through the new scale from the unscaled values saved above.
    for (int i = 0; i < kColumnCount; ++i) set_column_width(i, widths[static_cast<std::size_t>(i)]);
}

void MainWindow::connect_handlers() {
    const auto on_click = [this](Control button, auto handler) {
        connect(static_cast<QAbstractButton*>(control(button)), &QAbstractButton::clicked, this, handler);
    };
    on_click(Control::按钮_登陆, [this] { hooks.login_clicked(); });
    on_click(Control::按钮_采集, [this] { hooks.collect_clicked(); });
    on_click(Control::按钮_开始申请, [this] { hooks.apply_clicked(); });
    on_click(Control::按钮_全选, [this] { toggle_select_all(*this); });
    on_click(Control::按钮_清空列表, [this] { clear_list(*this); });
    for (Control radio : kSortRadios) on_click(radio, [this, radio] { sort_interlock(*this, radio); });

    list_->on_left_click = [this] { hooks.list_clicked(); };
    // The menu reads cells through this window as WindowOps, at the moment an entry is chosen.
    list_->on_context_menu = [this](int row, const QPoint& at) {
        open_list_context_menu(list_, *this, row, at,
                               {.open_in_browser = [this](const GbkText& url) { hooks.open_in_browser(url); },
                                .export_list = [this] { export_listing(this, *this, export_dialogs); },
                                .show_record = [this] { hooks.show_record(); }});
    };
    // The window filters these three: presses on the detail label and focus loss on the two number
    // boxes.
    control(Control::标签_商品详情)->installEventFilter(this);
    control(Control::编辑框_页数)->installEventFilter(this);
    control(Control::编辑框_间隔)->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // A context menu takes the focus only for a moment; the box keeps
        // what is being typed until the focus really leaves it.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            // Leaving 编辑框_页数 or 编辑框_间隔 runs its clamp handler.
            if (watched == control(Control::编辑框_页数)) clamp_page_limit(*this);
            if (watched == control(Control::编辑框_间隔)) clamp_interval(*this);
        }
    } else if (event->type() == QEvent::MouseButtonPress && watched == control(Control::标签_商品详情)) {
        // Only a left press on 标签_商品详情 reaches the hook; other buttons fall through.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) hooks.item_page_pressed();
    }
    // Events are passed on, never consumed here, so the controls still handle them.
    return QWidget::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Choices are stored before the closing hook runs, and the close is always accepted.
    hooks.store_choices();
    hooks.closing();
    event->accept();
}

GbkText MainWindow::text(Control which) const {
    const QWidget* widget = control(which);
    // Edit boxes give their text, group boxes their title, labels and buttons their caption;
    // anything else an empty text.
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return to_gbk(edit->text());
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) return to_gbk(group->title());
    return to_gbk(caption_of(widget));
}

void MainWindow::set_text(Control which, const GbkText& text) {
    QWidget* widget = control(which);
    const QString value = to_qstring(text);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(value);
        edit->setCursorPosition(0);  // a long text shows its start, as after the focus left it
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(value);
        label->setToolTip({});  // it explained the old text
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(value);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(value);
    }
}

bool MainWindow::is_checked(Control which) const {
    const auto* button = qobject_cast<const QAbstractButton*>(control(which));
    return button && button->isChecked();
}

// Buttons that cannot be checked, and other controls, are left as they are.
void MainWindow::set_checked(Control which, bool checked) {
    // Radio buttons of one group box exclude each other by themselves.
    if (auto* button = qobject_cast<QAbstractButton*>(control(which)); button && button->isCheckable())
        button->setChecked(checked);
}

int MainWindow::selected_entry(Control which) const {
    const auto* combo = qobject_cast<const QComboBox*>(control(which));
    // -1 for a control that is not a combo box, as for a combo box with no current entry.
    return combo ? combo->currentIndex() : -1;
}

void MainWindow::select_entry(Control which, int index) {
    auto* combo = qobject_cast<QComboBox*>(control(which));
    if (combo && index >= 0 && index < combo->count()) combo->setCurrentIndex(index);
}

void MainWindow::set_enabled(Control which, bool enabled) {
    control(which)->setEnabled(enabled);
}

void MainWindow::set_visible(Control which, bool visible) {
    if (form_control(which).flags & kHidden) return;  // a store of text, never shown
    control(which)->setVisible(visible);
}

void MainWindow::set_picture(Control which, const ByteBuffer& picture) {
    if (form_control(which).kind != ControlKind::picture_box) return;
    show_picture(static_cast<QLabel*>(control(which)), picture);
}

void MainWindow::set_part_text(int part, const GbkText& text) {
    // A part number outside the status bar's parts is ignored, here and in set_part_tool_tip.
    if (part < 0 || part >= static_cast<int>(status_parts_.size())) return;
    QLabel* label = status_parts_[static_cast<std::size_t>(part)];
    label->setText(to_qstring(text));
    label->setToolTip({});  // it explained the old text
}

void MainWindow::set_tool_tip(Control which, const GbkText& text) {
    control(which)->setToolTip(to_qstring(text));
}

void MainWindow::set_part_tool_tip(int part, const GbkText& text) {
    if (part < 0 || part >= static_cast<int>(status_parts_.size())) return;
    status_parts_[static_cast<std::size_t>(part)]->setToolTip(to_qstring(text));
}

int MainWindow::row_count() const {
    return model_->size();
}

void MainWindow::append_row(const TextList& cells) {
    model_->append(cells);
}

GbkText MainWindow::cell_text(int row, int column) const {
    return model_->cell(row, column);
}

void MainWindow::set_cell_text(int row, int column, const GbkText& text) {
    model_->set_cell(row, column, text);
}

void MainWindow::set_cell_tool_tip(int row, int column, const GbkText& text) {
    model_->set_cell_tool_tip(row, column, text);
}

int MainWindow::check_state(int row) const {
    // Window operations see check states as 1 and 0; any nonzero state set checks the row.
    return model_->checked(row) ? 1 : 0;
}

void MainWindow::set_check_state(int row, int state) {
    model_->set_checked(row, state != 0);
}

int MainWindow::current_row() const {
    return list_->selected_row();
}

void MainWindow::delete_all_rows() {
    model_->clear();
}

int MainWindow::column_width(int column) const {
    if (column < 0 || column >= kColumnCount) return 0;
    // The width last set, unless the user has dragged the column since.
    const int set = column_widths_[static_cast<std::size_t>(column)];
    const int shown = list_->columnWidth(column);
    // The stored width stands while the shown one is still its scaled form; else the shown width
    // is unscaled. If apply(100) gives 80, a shown 80 returns 100, while a column dragged to 120
    // returns unapply(120). A zero numerator always returns the stored width.
    return scale_.numerator == 0 || shown == scale_.apply(set) ? set : scale_.unapply(shown);
}

void MainWindow::set_column_width(int column, int width) {
    if (column < 0 || column >= kColumnCount || width < 0) return;
    // Stored unscaled and shown scaled, so a later set_scale can rescale it; negative widths are
    // ignored.
    column_widths_[static_cast<std::size_t>(column)] = width;
    list_->setColumnWidth(column, scale_.apply(width));
}

void MainWindow::set_run_progress(RunKind kind, const std::optional<RunProgress>& progress) {
    // progress_slot_ decides from this run's report which progress, if any, the bar shows; none
    // hides it.
    const std::optional<RunProgress> shown = progress_slot_.update(kind, progress);
    if (!shown) {
        progress_->hide();
        return;
    }
    progress_->setRange(0, shown->total);  // 0 to 0: busy
    progress_->setValue(shown->done);
    QString text = to_qstring(shown->text);
    // QProgressBar reads %p, %v and %m in its format, so each '%' of the text is doubled to show
    // as written.
    progress_->setFormat(text.replace(QLatin1Char('%'), QStringLiteral("%%")));
    progress_->show();
}

void MainWindow::mark_row_in_progress(int row) {
    model_->publish();  // a row just appended is shown now
    // A row outside the list clears the mark, and then nothing is scrolled.
    model_->set_row_in_progress(row);
    // Into view without touching the selection, which the detail panel follows.
    if (model_->row_in_progress() >= 0) list_->scrollTo(model_->index(row, kColumnTitle));
}

bool MainWindow::is_active() const {
    return isActiveWindow();
}

}  // namespace trialdesk
