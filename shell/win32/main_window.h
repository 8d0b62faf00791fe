#pragma once

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "service/run_progress.h"
#include "service/window_ops.h"
#include "shell/form_fit.h"
#include "shell/window_hooks.h"
#include "shell/win32/cell_tips.h"
#include "shell/win32/csv_export.h"
#include "shell/win32/handles.h"
#include "shell/win32/listing_view.h"

namespace trialdesk {

// The main window as a Win32 window: every control of the form's tables as
// a standard control, the window operations that the program uses, and the
// window's own small handlers (sort interlock, clamps, select-all, clear).
// Work beyond the window is reached through the hooks, which start out
// doing nothing.
//
// The window owns its HWND; the controls are its children and go with it.
class MainWindow final : public WindowOps {
public:
    // `publisher_home_url` is shown in the title, without "http://".
    explicit MainWindow(const GbkText& publisher_home_url);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    struct Hooks : WindowHooks {
        std::function<void()> destroyed = [] {};  // the window is gone
    };
    Hooks hooks;
    // The dialogs of the list's 导出列表…; tests put their own in.
    ExportDialogs export_dialogs = standard_export_dialogs();
    // Shows the list's context menu at a screen point and gives the chosen
    // entry (ListMenuEntry), 0 when none; tests put their own in.
    std::function<int(HMENU menu, POINT at)> choose_menu_entry;
    // A monitor's free area, without task bars; tests put their own screens in.
    std::function<RECT(HMONITOR monitor)> work_area_of = [](HMONITOR monitor) {
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        GetMonitorInfoW(monitor, &info);
        return info.rcWork;
    };

    HWND handle() const { return window_.get(); }
    HWND control(Control control) const { return controls_[static_cast<std::size_t>(control)]; }
    HWND status_bar() const { return control(Control::状态条1); }
    const ListingView& list() const { return *list_; }
    unsigned dpi() const { return dpi_; }
    // The form's pixels to the window's: the monitor's density, or less
    // where the form would not fit the monitor's free area (fit_form).
    FormScale scale() const { return scale_; }
    HWND tool_tips() const { return tool_tips_; }

    // Shows the window centred on the monitor of the pointer, the whole
    // form on the monitor's free area where it can be.
    void show();
    // The dialog keys (Tab, arrows, Enter, Space on a button): every
    // message the message loop takes goes through here first; true when it
    // was handled and must not be dispatched.
    bool pre_translate(MSG& message);

    // What the user sees when the pointer rests on a label, a status part
    // or a cell; the empty text when nothing shows.
    GbkText tool_tip(Control control) const;
    GbkText part_tool_tip(int part) const;
    GbkText part_text(int part) const;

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

    // The runs' progress bar (msctls_progress32 inside the status bar); its
    // window text is the text it shows.
    HWND progress_bar() const { return progress_; }
    int row_in_progress() const { return row_in_progress_; }

private:
    static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);
    void build_controls();
    void fit_to_monitor(HMONITOR monitor, unsigned dpi, std::optional<ScreenPoint> wanted);
    void lay_out(const std::array<int, kColumnCount>& column_widths);
    SIZE frame_size() const;
    void on_command(int id, int code);
    LRESULT on_notify(const NMHDR& header);
    LRESULT paint_list_item(NMLVCUSTOMDRAW& draw);
    void on_context_menu(HWND source, POINT at);
    void on_close();
    void move_focus_by_tab(bool backwards);
    HBRUSH label_colours(HWND control, HDC dc) const;
    void add_tool_tips();
    void place_status_part_tips();

    OwnedWindow window_;
    std::array<HWND, std::size(kAllControls)> controls_{};  // children of the window
    std::unique_ptr<ListingView> list_;
    HWND tool_tips_ = nullptr;  // owned by the window, goes with it
    std::unique_ptr<CellTips> cell_tips_;  // the list's cells, through tool_tips_
    OwnedFont font_;
    OwnedFont bold_font_;  // the row being applied for
    HWND progress_ = nullptr;  // a child of the status bar
    ProgressSlot progress_slot_;
    int row_in_progress_ = -1;
    unsigned dpi_ = 96;
    FormScale scale_{96, 96};
    // What the window ops last set, in the form's pixels: a width read back
    // at a scale below 1 could otherwise come back one pixel off.
    std::array<int, kColumnCount> column_widths_{};
    std::map<Control, GbkText> control_tips_;
    std::array<GbkText, 3> part_tips_;
    HWND focused_ = nullptr;  // the control with the focus when the window was last left
};

}  // namespace trialdesk
