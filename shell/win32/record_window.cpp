/*
 * Builds and runs the record window. It is a top-level window owned by the main window, with an
 * account filter combo box, an owner-data list view fed cell by cell from a RecordListing,
 * tooltips that give each row's reason, and export, forget and close buttons. The constructor
 * creates the window, points its user data at this object, then swaps in window_procedure, which
 * forwards to handle_message. fill_filter rebuilds the combo box from the listing and calls
 * fill_table, which only passes on the row count; the list then asks give_cell for each cell it
 * draws and find_row for type-ahead. Closing hides the window, and show() rereads the listing on
 * every showing after the first.
 */
#include "shell/win32/record_window.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "shell/form_fit.h"
#include "shell/win32/csv_export.h"
#include "shell/win32/dpi_scale.h"
#include "shell/win32/form_font.h"
#include "shell/win32/wide_text.h"
#include "shell/win32/window_class.h"

namespace trialdesk {

namespace {

constexpr wchar_t kRecordWindowClass[] = L"TrialDeskRecordWindow";
// This style is used both to create the window and, in show(), to turn the client size into a
// frame size, so the two uses always agree.
constexpr DWORD kRecordWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
// At 96 dpi: the window's client area, the margin, a row of controls.
constexpr int kWidth = kRecordWindowWidth, kHeight = kRecordWindowHeight, kMargin = 8, kRowHeight = 24;

// Control ids come back in WM_COMMAND's low word and run upward from 1. The label's id is how
// lay_out finds it through GetDlgItem, since no handle to it is kept.
enum RecordControl : int { kFilter = 1, kTable, kExport, kForget, kClose, kFilterLabel };

// Every child is created at zero size, and lay_out gives each its place afterwards. The id travels
// in the HMENU argument, as child windows take it.
HWND make_child(HWND parent, const wchar_t* window_class, std::u8string_view text, DWORD style, int id) {
    return CreateWindowExW(0, window_class, to_wide(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

}  // namespace

// The standard dialogs are a CSV file chooser with a suggested name, a warning box for failures,
// and a yes/no box whose default button is No (MB_DEFBUTTON2), so pressing Enter does not forget
// the record.
RecordDialogs standard_record_dialogs() {
    return {
        .choose_path = [](HWND parent) { return choose_csv_path(parent, u8"导出申请记录", u8"申请记录.csv"); },
        .show_failure =
            [](HWND parent, const std::wstring& message) {
                MessageBoxW(parent, message.c_str(), to_wide(u8"申请记录").c_str(), MB_OK | MB_ICONWARNING);
            },
        .confirm =
            [](HWND parent, const std::wstring& question) {
                return MessageBoxW(parent, question.c_str(), to_wide(u8"申请记录").c_str(),
                                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
            },
    };
}

RecordWindow::RecordWindow(ApplyRecord& record, HWND owner) : listing_(record) {
    register_window_class(kRecordWindowClass, true);
    window_.reset(CreateWindowExW(0, kRecordWindowClass, to_wide(u8"申请记录").c_str(), kRecordWindowStyle,
                                  CW_USEDEFAULT, CW_USEDEFAULT, kWidth, kHeight, owner, nullptr,
                                  GetModuleHandleW(nullptr), nullptr));
    // The user data is set before the procedure is swapped, so window_procedure finds this object
    // from its first message. Messages sent while CreateWindowExW runs reach the class's own
    // procedure, not this one.
    SetWindowLongPtrW(handle(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordWindow::window_procedure));

    make_child(handle(), WC_STATICW, u8"账号：", SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX, kFilterLabel);
    filter_ = make_child(handle(), WC_COMBOBOXW, u8"", WS_TABSTOP | WS_GROUP | WS_VSCROLL | CBS_DROPDOWNLIST, kFilter);
    // Owner data: the list holds no rows of its own and asks for the cells
    // it shows (LVN_GETDISPINFOW), so a record of a hundred thousand lines
    // shows, and refilters, at the cost of one screenful.
    table_ = make_child(handle(), WC_LISTVIEWW, u8"", WS_TABSTOP | WS_GROUP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL |
                                                       LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | LVS_OWNERDATA, kTable);
    SendMessageW(table_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    // Each title gets one column. Widths are set later by use_dpi, once the dpi is known.
    for (int column = 0; column < kRecordColumnCount; ++column) {
        std::wstring title = to_wide(record_column_titles()[static_cast<std::size_t>(column)]);
        LVCOLUMNW entry{};
        entry.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        entry.pszText = title.data();
        entry.iSubItem = column;
        SendMessageW(table_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&entry));
    }
    export_ = make_child(handle(), WC_BUTTONW, u8"导出…", WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, kExport);
    forget_ = make_child(handle(), WC_BUTTONW, u8"清除记录…", WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, kForget);
    close_ = make_child(handle(), WC_BUTTONW, u8"关闭", WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, kClose);
    // The reason of a network failure, as the tip of every cell of its row.
    tool_tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, handle(), nullptr,
                                 nullptr, nullptr);
    SendMessageW(tool_tips_, TTM_SETMAXTIPWIDTH, 0, 400);  // long reasons wrap
    // A row's tip is the listing's reason for that row, whichever column the pointer is over.
    cell_tips_ = std::make_unique<CellTips>(tool_tips_, table_,
                                            [this](int row, int) { return to_wide(listing_.reason(row)); });
    // use_dpi sets the font and column widths and lays out the children. fill_filter then fills
    // the combo box and the list from the listing as it is now.
    use_dpi(GetDpiForWindow(handle()));
    fill_filter();
}

// Clearing the user data makes messages that arrive after this object is gone fall through to
// DefWindowProcW.
RecordWindow::~RecordWindow() {
    if (HWND window = handle()) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
}

void RecordWindow::use_dpi(unsigned dpi) {
    // A dpi of 0, which GetDpiForWindow gives for a handle it cannot use, falls back to kFormDpi.
    // The children get the new font without a redraw; lay_out's invalidation repaints them.
    dpi_ = dpi == 0 ? kFormDpi : dpi;
    font_ = form_font(scale_for_dpi(kFormFontPixels, dpi_));
    for (HWND child = GetWindow(handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    for (int column = 0; column < kRecordColumnCount; ++column)
        SendMessageW(table_, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column),
                     MAKELPARAM(scale_for_dpi(record_column_widths()[static_cast<std::size_t>(column)], dpi_), 0));
    lay_out();
}

void RecordWindow::lay_out() {
    const auto px = [this](int length) { return scale_for_dpi(length, dpi_); };
    RECT client{};
    GetClientRect(handle(), &client);
    const int width = client.right, height = client.bottom;
    // Example at 96 dpi with a 600 by 400 client area: margin is 8 and row is 24. The table starts
    // at y 40 and is 400 - 32 - 48 = 320 high, ending at 360. The buttons sit at y 368 and end at
    // 392, so one margin separates them from the table and from the bottom.
    const int margin = px(kMargin), row = px(kRowHeight), button = px(80);
    MoveWindow(GetDlgItem(handle(), kFilterLabel), margin, margin, px(40), row, FALSE);
    // A drop-down list's height sets how far its list opens, here eight rows, not the height of
    // the closed box.
    MoveWindow(filter_, margin + px(40), margin, px(160), row * 8, FALSE);
    MoveWindow(table_, margin, margin * 2 + row, width - 2 * margin, height - 4 * margin - 2 * row, FALSE);
    const int buttons_top = height - margin - row;
    MoveWindow(export_, margin, buttons_top, button, row, FALSE);
    MoveWindow(forget_, margin * 2 + button, buttons_top, button, row, FALSE);
    MoveWindow(close_, width - margin - button, buttons_top, button, row, FALSE);
    // Every move is made without a redraw, so this single invalidation repaints everything at
    // once.
    InvalidateRect(handle(), nullptr, TRUE);
}

void RecordWindow::show() {
    // Read when it was made, for its first showing: once is enough.
    if (!std::exchange(just_made_, false)) {
        listing_.refresh();
        fill_filter();
    }
    if (!IsWindowVisible(handle())) {
        // Its size at the monitor's density, over the middle of its owner.
        RECT frame{0, 0, scale_for_dpi(kWidth, dpi_), scale_for_dpi(kHeight, dpi_)};
        AdjustWindowRectExForDpi(&frame, kRecordWindowStyle, FALSE, 0, dpi_);
        RECT owner{};
        GetWindowRect(GetWindow(handle(), GW_OWNER), &owner);
        const int width = frame.right - frame.left, height = frame.bottom - frame.top;
        // The window is centred by halving the sums of the owner's edges. For example, with owner
        // left 100, right 900 and width 600, x = (1000 - 600) / 2 = 200.
        SetWindowPos(handle(), nullptr, (owner.left + owner.right - width) / 2, (owner.top + owner.bottom - height) / 2,
                     width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(handle(), SW_SHOW);
    SetForegroundWindow(handle());
    // Focus goes to the table so that arrow keys and typing work on the rows at once.
    SetFocus(table_);
}

bool RecordWindow::pre_translate(MSG& message) {
    // Only messages for this window or its children, while it is visible, go through
    // IsDialogMessageW. That call moves focus between WS_TABSTOP controls with Tab and turns
    // Escape into IDCANCEL, which handle_message answers by hiding the window.
    if (!handle() || !IsWindowVisible(handle())) return false;
    if (message.hwnd != handle() && !IsChild(handle(), message.hwnd)) return false;
    return IsDialogMessageW(handle(), &message) != FALSE;
}

void RecordWindow::fill_filter() {
    SendMessageW(filter_, CB_RESETCONTENT, 0, 0);
    // Entry 0 stands for every account, so account i sits at entry i + 1. choose_account stores
    // entry - 1 as the filter, so adding 1 here selects the same entry, and a filter of -1 selects
    // entry 0.
    SendMessageW(filter_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(to_wide(u8"全部账号").c_str()));
    for (const GbkText& account : listing_.accounts())
        SendMessageW(filter_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(to_wide(account).c_str()));
    SendMessageW(filter_, CB_SETCURSEL, static_cast<WPARAM>(listing_.account_filter() + 1), 0);
    // With no accounts there is nothing to forget, so the forget button is disabled.
    EnableWindow(forget_, listing_.accounts().empty() ? FALSE : TRUE);
    fill_table();
}

void RecordWindow::fill_table() {
    // Deleting first drops the selection and the scroll place of rows that
    // are no longer the same rows, as refilling an ordinary list did.
    SendMessageW(table_, LVM_DELETEALLITEMS, 0, 0);
    // The row count is the only row data an owner-data list receives; the text arrives later
    // through give_cell.
    SendMessageW(table_, LVM_SETITEMCOUNT, static_cast<WPARAM>(listing_.row_count()), 0);
    InvalidateRect(table_, nullptr, TRUE);
}

void RecordWindow::give_cell(NMLVDISPINFOW& asked) const {
    LVITEMW& item = asked.item;
    // Only text requests with room for at least the terminator are answered.
    if (!(item.mask & LVIF_TEXT) || item.pszText == nullptr || item.cchTextMax <= 0) return;
    const std::wstring text = to_wide(listing_.cell(item.iItem, item.iSubItem));
    // The text is cut to cchTextMax - 1 characters and always terminated. For example, with
    // cchTextMax 260 and a 300-character cell, 259 characters are copied and slot 259 gets the
    // terminator.
    const auto length = std::min<std::size_t>(text.size(), static_cast<std::size_t>(item.cchTextMax - 1));
    std::copy_n(text.data(), length, item.pszText);
    item.pszText[length] = L'\0';
}

int RecordWindow::find_row(const NMLVFINDITEMW& asked) const {
    // Typing on the list selects the next row whose first column begins
    // with what was typed, as in an ordinary list.
    const LVFINDINFOW& find = asked.lvfi;
    // Only string searches are answered; -1 tells the list that no row matched.
    if (!(find.flags & (LVFI_STRING | LVFI_PARTIAL)) || find.psz == nullptr) return -1;
    const std::wstring_view typed = find.psz;
    const int count = listing_.row_count();
    // A start outside the rows begins at row 0. With no rows the loop below never runs, so the
    // modulo never divides by zero.
    const int start = asked.iStart >= 0 && asked.iStart < count ? asked.iStart : 0;
    for (int i = 0; i < count; ++i) {
        // The search goes round from start. With 5 rows and start 3 it checks rows 3, 4, 0, 1, 2,
        // but without LVFI_WRAP it stops on reaching row 0, so only rows 3 and 4 are checked.
        const int row = (start + i) % count;
        if (i > 0 && row == 0 && !(find.flags & LVFI_WRAP)) break;
        const std::wstring cell = to_wide(listing_.cell(row, kRecordTime));
        const bool whole = !(find.flags & LVFI_PARTIAL);
        // A partial match needs the cell to be at least as long as the typed text and compares
        // only its first typed.size() characters, ignoring case. A whole match also needs equal
        // lengths.
        if ((whole ? cell.size() == typed.size() : cell.size() >= typed.size()) &&
            CompareStringOrdinal(cell.data(), static_cast<int>(typed.size()), typed.data(),
                                 static_cast<int>(typed.size()), TRUE) == CSTR_EQUAL) {
            return row;
        }
    }
    return -1;
}

void RecordWindow::choose_account(int entry) {
    listing_.filter_by_account(entry - 1);  // entry 0: every account
    // The box's selection is set here too, so a call that does not come from the box still leaves
    // the box showing the entry in use.
    SendMessageW(filter_, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    fill_table();
}

void RecordWindow::export_csv() {
    const std::wstring path = dialogs.choose_path(handle());
    // An empty path means the user cancelled, and nothing is written.
    if (path.empty()) return;
    const std::wstring reason = save_whole_file(path, listing_.csv());
    // save_whole_file gives an empty text on success; otherwise the reason is shown after the
    // path.
    if (!reason.empty())
        dialogs.show_failure(handle(), to_wide(u8"申请记录未能导出到 ") + path + to_wide(u8"。\n") + reason);
}

void RecordWindow::forget() {
    // Answering No does nothing. Only a successful forget calls forgotten, but either way the
    // filter and table are rebuilt from the listing as it now stands.
    if (!dialogs.confirm(handle(), to_wide(RecordListing::forget_question()))) return;
    if (!listing_.forget())
        dialogs.show_failure(handle(), to_wide(u8"申请记录未能清除。"));
    else if (forgotten)
        forgotten();
    fill_filter();
}

LRESULT CALLBACK RecordWindow::window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<RecordWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // User data is null before the constructor sets it and after the destructor or WM_NCDESTROY
    // clears it; in those cases the default procedure answers.
    if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    return self->handle_message(message, wparam, lparam);
}

LRESULT RecordWindow::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wparam), code = HIWORD(wparam);
        if (id == kFilter && code == CBN_SELCHANGE)
            choose_account(static_cast<int>(SendMessageW(filter_, CB_GETCURSEL, 0, 0)));
        if (code == BN_CLICKED && id == kExport) export_csv();
        if (code == BN_CLICKED && id == kForget) forget();
        // IDCANCEL, which IsDialogMessageW sends for Escape, hides the window just as the Close
        // button does.
        if ((code == BN_CLICKED && id == kClose) || id == IDCANCEL) ShowWindow(handle(), SW_HIDE);
        return 0;
    }
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lparam);
        // Notifications from anything but the table, such as the tooltips, are ignored.
        if (header->hwndFrom != table_) return 0;
        switch (header->code) {
        case LVN_GETDISPINFOW:
            give_cell(*reinterpret_cast<NMLVDISPINFOW*>(lparam));
            return 0;
        case LVN_ODFINDITEMW:
            // The row number, or -1, is itself the reply to the list.
            return find_row(*reinterpret_cast<NMLVFINDITEMW*>(lparam));
        default:
            return 0;
        }
    }
    case WM_SIZE:
        lay_out();
        return 0;
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        // Both words of wparam carry the new dpi. Font and widths follow it before the window
        // takes the suggested rectangle, whose WM_SIZE lays the children out again.
        use_dpi(HIWORD(wparam));
        SetWindowPos(handle(), nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_CLOSE:
        // Hiding keeps this object and its window for the next show().
        ShowWindow(handle(), SW_HIDE);
        return 0;
    case WM_NCDESTROY:
        // Gone with its owner.
        SetWindowLongPtrW(handle(), GWLP_USERDATA, 0);
        (void)window_.release();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(handle(), message, wparam, lparam);
}

}  // namespace trialdesk
