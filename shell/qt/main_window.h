#pragma once

#include <array>
#include <functional>

#include <QLabel>
#include <QProgressBar>
#include <QWidget>

#include "service/window_ops.h"
#include "shell/form_fit.h"
#include "shell/qt/csv_export.h"
#include "shell/window_hooks.h"

namespace trialdesk {

class FormStyle;
class ListView;
class ListingModel;

// The main window: every control of the form, the window operations that
// the service layer uses, and the window's own small handlers (sort
// interlock, clamps, select-all, clear). Work beyond the window is reached
// through the hooks, which start out doing nothing.
//
// No Q_OBJECT here or in ListingModel: neither declares signals or slots,
// and moc cannot read the Chinese control names of the headers they include
// (it stops with a parse error). Connections use member pointers and lambdas.
class MainWindow final : public QWidget, public WindowOps {
public:
    // `publisher_home_url` is shown in the caption, without "http://".
    explicit MainWindow(const GbkText& publisher_home_url);
    ~MainWindow() override;

    WindowHooks hooks;
    // The dialogs of the list's 导出列表…; tests put their own in.
    ExportDialogs export_dialogs = standard_export_dialogs();

    QWidget* control(Control control) const { return controls_[static_cast<std::size_t>(control)]; }
    ListView* list_view() const { return list_; }
    ListingModel* listing() const { return model_; }
    QProgressBar* progress_bar() const { return progress_; }

    // The form's pixels to the window's logical pixels: 1, or less where
    // the form would not fit its screen (fit_form). Lays the whole form out
    // again at a new scale: places, sizes, the font and the columns, which
    // keep their widths in the form's pixels.
    FormScale scale() const { return scale_; }
    void set_scale(FormScale scale);

    // Window operations.
    GbkText text(Control control) const override;
    void set_text(Control control, const GbkText& text) override;
    bool is_checked(Control control) const override;
    void set_checked(Control control, bool checked) override;
    int selected_entry(Control control) const override;
    void select_entry(Control control, int index) override;
    void set_enabled(Control control, bool enabled) override;
    void set_visible(Control control, bool visible) override;
    void set_picture(Control control, const ByteBuffer& picture) override;
    void set_part_text(int part, const GbkText& text) override;
    void set_tool_tip(Control control, const GbkText& text) override;
    void set_part_tool_tip(int part, const GbkText& text) override;
    int row_count() const override;
    void append_row(const TextList& cells) override;
    GbkText cell_text(int row, int column) const override;
    void set_cell_text(int row, int column, const GbkText& text) override;
    void set_cell_tool_tip(int row, int column, const GbkText& text) override;
    int check_state(int row) const override;
    void set_check_state(int row, int state) override;
    int current_row() const override;
    void delete_all_rows() override;
    int column_width(int column) const override;
    void set_column_width(int column, int width) override;
    void set_run_progress(RunKind kind, const std::optional<RunProgress>& progress) override;
    void mark_row_in_progress(int row) override;
    bool is_active() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build_controls();
    void connect_handlers();

    std::array<QWidget*, std::size(kAllControls)> controls_{};
    ListingModel* model_ = nullptr;
    ListView* list_ = nullptr;
    std::array<QLabel*, 3> status_parts_{};
    QProgressBar* progress_ = nullptr;
    ProgressSlot progress_slot_;
    FormStyle* style_ = nullptr;  // the check boxes' and radio buttons', a child of the window
    FormScale scale_{0, 1};  // none yet: the first set_scale lays out
    // What the window ops last set, in the form's pixels: a width read back
    // at a scale below 1 could otherwise come back one pixel off.
    std::array<int, kColumnCount> column_widths_{};
};

}  // namespace trialdesk
