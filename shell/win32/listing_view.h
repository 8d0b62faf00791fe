#pragma once

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <map>
#include <utility>
#include <vector>

#include "service/window_ops.h"

namespace trialdesk {

// 超级列表框1: a SysListView32 in report mode with a check box in front of
// every row, grid lines and whole rows selected, one at a time. The rows'
// GBK cells are kept here as the program wrote them, so the window
// operations read back exactly those bytes; the control shows them as
// UTF-16 text, which LVM_GETITEMTEXTW reads back for screen readers and UI
// automation. The check boxes live in the control (LVM_GETITEMSTATE), where
// the user's clicks and Space change them.
class ListingView {
public:
    // Creates the control as a child of `parent`; the parent receives its
    // notifications. Place it with SetWindowPos.
    ListingView(HWND parent, int control_id);
    ListingView(const ListingView&) = delete;
    ListingView& operator=(const ListingView&) = delete;

    HWND handle() const { return list_; }

    // Rows and columns out of range read as empty and unchecked, and
    // writing to them does nothing.
    int size() const { return static_cast<int>(rows_.size()); }
    void append(const TextList& cells);
    const GbkText& cell(int row, int column) const;
    // A new text of a cell takes its tool tip away.
    void set_cell(int row, int column, const GbkText& text);
    void set_cell_tool_tip(int row, int column, const GbkText& text);
    const GbkText& cell_tool_tip(int row, int column) const;
    bool checked(int row) const;
    void set_checked(int row, bool checked);
    void clear();
    int selected_row() const;  // -1 when none is
    // Makes `row` the selected and focused row, the current one.
    void select_row(int row);
    int column_width(int column) const;
    void set_column_width(int column, int width);

private:
    bool valid(int row) const { return row >= 0 && row < size(); }

    HWND list_ = nullptr;  // a child of the window, which destroys it
    std::vector<std::array<GbkText, kColumnCount>> rows_;
    // By row and column. Few cells have one (the apply run's failures), so
    // they live beside the rows rather than in each.
    std::map<std::pair<int, int>, GbkText> tool_tips_;
};

}  // namespace trialdesk
