#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>

#include "shell/record_listing.h"
#include "shell/win32/cell_tips.h"
#include "shell/win32/handles.h"

namespace trialdesk {

// The dialogs of the record window; tests put their own in.
struct RecordDialogs {
    // Where to export to; empty when the user cancelled.
    std::function<std::wstring(HWND parent)> choose_path;
    std::function<void(HWND parent, const std::wstring& message)> show_failure;
    // Whether the user wants what `question` asks.
    std::function<bool(HWND parent, const std::wstring& question)> confirm;
};
RecordDialogs standard_record_dialogs();

// 申请记录: the record of applications, newest first, a filter by account,
// an export as CSV and a way to forget the record, asking first. A window
// of its own, owned by the main window; it reads the record when it is
// shown, and closing it only hides it.
class RecordWindow {
public:
    RecordWindow(ApplyRecord& record, HWND owner);
    ~RecordWindow();
    RecordWindow(const RecordWindow&) = delete;
    RecordWindow& operator=(const RecordWindow&) = delete;

    RecordDialogs dialogs = standard_record_dialogs();
    // Called once the record was forgotten, so that the main window's rows
    // lose their "已申请" marks.
    std::function<void()> forgotten;

    // Reads the record again and shows the window in front.
    void show();
    // The dialog keys of the window's controls; true when the message was
    // taken.
    bool pre_translate(MSG& message);

    HWND handle() const { return window_.get(); }
    HWND table() const { return table_; }
    HWND account_filter() const { return filter_; }
    HWND export_button() const { return export_; }
    HWND forget_button() const { return forget_; }
    HWND tool_tips() const { return tool_tips_; }

    // What the buttons do, as their clicks do.
    void choose_account(int entry);  // entry 0: every account
    void export_csv();
    void forget();

private:
    static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);
    // The font and the column widths for a monitor of `dpi`, then lay_out().
    void use_dpi(unsigned dpi);
    // The controls' places in the client area as it is now.
    void lay_out();
    void fill_filter();
    // Tells the list how many rows the listing shows now.
    void fill_table();
    // The list's questions about the rows it shows: a cell's text, and the
    // row that typed letters lead to.
    void give_cell(NMLVDISPINFOW& asked) const;
    int find_row(const NMLVFINDITEMW& asked) const;

    RecordListing listing_;
    bool just_made_ = true;  // the listing was read for the first showing
    OwnedWindow window_;
    unsigned dpi_ = 0;
    OwnedFont font_;
    HWND filter_ = nullptr;  // these are children of the window
    HWND table_ = nullptr;
    HWND export_ = nullptr;
    HWND forget_ = nullptr;
    HWND close_ = nullptr;
    HWND tool_tips_ = nullptr;  // owned by the window, goes with it
    std::unique_ptr<CellTips> cell_tips_;  // the table's rows, through tool_tips_
};

}  // namespace trialdesk
