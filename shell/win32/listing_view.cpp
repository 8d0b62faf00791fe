/*
 * Wraps a list view in report mode whose cell text is kept twice. rows_ holds each row's GBK cells
 * and is what cell() reads, while show_cell puts the same text into the control as UTF-16. Tool
 * tips live in a map keyed by row and column; a new cell text clears its tip, and clear() empties
 * every tip. Check and selection state are read from and written to the control itself, so the
 * user's clicks need no bookkeeping here.
 */
#include "shell/win32/listing_view.h"

#include <commctrl.h>

#include <string>

#include "shell/form_layout.h"
#include "shell/win32/wide_text.h"

namespace trialdesk {

namespace {

// A lasting empty text for the lookups that return a reference and find nothing.
const GbkText kNoText;

constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL |
                             LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
constexpr DWORD kListExtendedStyle =
    LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER;

// The state image of a list view item: 1 unchecked, 2 checked.
constexpr UINT check_state_image(bool checked) {
    // State image indexes count from 1, because index 0 means no state image at all.
    return INDEXTOSTATEIMAGEMASK(checked ? 2u : 1u);
}

void show_cell(HWND list, int row, int column, const GbkText& text) {
    std::wstring wide = to_wide(text);
    LVITEMW item{};
    item.iSubItem = column;
    // pszText points into the local wide string, which lives until the synchronous SendMessageW
    // returns.
    item.pszText = wide.data();
    SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

ListingView::ListingView(HWND parent, int control_id) {
    list_ = CreateWindowExW(0, WC_LISTVIEWW, L"", kListStyle, 0, 0, 0, 0, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(control_id)), nullptr, nullptr);
    SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, kListExtendedStyle, kListExtendedStyle);
    int index = 0;
    for (const FormColumn& column : list_columns()) {
        std::wstring title = to_wide(column.title);
        LVCOLUMNW entry{};
        entry.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        // The first column of a list view is always left-aligned.
        entry.fmt = column.right_aligned && index > 0 ? LVCFMT_RIGHT : LVCFMT_LEFT;
        entry.cx = column.width;
        entry.pszText = title.data();
        entry.iSubItem = index;
        SendMessageW(list_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&entry));
        ++index;
    }
}

void ListingView::append(const TextList& cells) {
    auto& row = rows_.emplace_back();
    // Cells beyond kColumnCount are dropped and missing ones stay empty, so a short TextList gives
    // a row with empty trailing columns.
    for (std::size_t i = 0; i < row.size() && i < cells.size(); ++i) row[i] = cells[i];

    // The new row is always the last, so the control's row indexes stay equal to those of rows_.
    const int index = size() - 1;
    std::wstring first = to_wide(row[0]);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_STATE;
    item.iItem = index;
    item.pszText = first.data();
    item.state = check_state_image(false);
    item.stateMask = LVIS_STATEIMAGEMASK;
    SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    // Column 0 went in with the item; empty cells are skipped because a new item's subitems show
    // nothing anyway.
    for (int column = 1; column < kColumnCount; ++column)
        if (!row[static_cast<std::size_t>(column)].empty())
            show_cell(list_, index, column, row[static_cast<std::size_t>(column)]);
}

const GbkText& ListingView::cell(int row, int column) const {
    if (!valid(row) || column < 0 || column >= kColumnCount) return kNoText;
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void ListingView::set_cell(int row, int column, const GbkText& text) {
    if (!valid(row) || column < 0 || column >= kColumnCount) return;
    rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
    tool_tips_.erase({row, column});
    show_cell(list_, row, column, text);
}

void ListingView::set_cell_tool_tip(int row, int column, const GbkText& text) {
    if (!valid(row) || column < 0 || column >= kColumnCount) return;
    if (text.empty())
        tool_tips_.erase({row, column});
    else
        tool_tips_[{row, column}] = text;
}

const GbkText& ListingView::cell_tool_tip(int row, int column) const {
    // Needs no range check: a row or column out of range simply has no key in the map.
    const auto found = tool_tips_.find({row, column});
    return found == tool_tips_.end() ? kNoText : found->second;
}

bool ListingView::checked(int row) const {
    if (!valid(row)) return false;
    const auto state = static_cast<UINT>(
        SendMessageW(list_, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK));
    // Compared with the whole masked state, so any state image other than 2 (none, or unchecked)
    // reads as unchecked.
    return state == check_state_image(true);
}

void ListingView::set_checked(int row, bool checked) {
    if (!valid(row)) return;
    LVITEMW item{};
    item.state = check_state_image(checked);
    item.stateMask = LVIS_STATEIMAGEMASK;
    SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

void ListingView::clear() {
    // The control's rows, the GBK copies and the tips are emptied together, so no tip stays keyed
    // to a row number that a later append reuses.
    SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
    rows_.clear();
    tool_tips_.clear();
}

int ListingView::selected_row() const {
    // Starting from -1 searches from the first row, and the control returns -1 when no row is
    // selected.
    return static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void ListingView::select_row(int row) {
    if (!valid(row)) return;
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

int ListingView::column_width(int column) const {
    if (column < 0 || column >= kColumnCount) return 0;
    return static_cast<int>(SendMessageW(list_, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
}

void ListingView::set_column_width(int column, int width) {
    if (column < 0 || column >= kColumnCount || width < 0) return;
    // Negative widths are refused because the list view reads -1 and -2 as its special auto-size
    // values.
    SendMessageW(list_, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(width, 0));
}

}  // namespace trialdesk
