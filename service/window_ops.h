#pragma once

#include <cstdint>

#include "service/controls.h"
#include "service/run_progress.h"
#include "text/gbk_text.h"

namespace trialdesk {

// The list view's columns, counted from 0.
enum ListColumn : int {
    kColumnNumber = 0,      // "ID"
    kColumnTitle = 1,       // "商品名称"
    kColumnCopies = 2,      // "试用份数"
    kColumnApplicants = 3,  // "申请人数"
    kColumnShipping = 4,    // "是否包邮"
    kColumnTrialId = 5,     // "商品ID"
    kColumnAddress = 6,     // "商品地址"
    kColumnResult = 7,      // "申请状态"
    kColumnCount = 8,
};

// What the service layer may do to the window. Every call happens on the UI
// thread: handlers call it directly, workers through RunContext::on_ui_thread.
// Texts are GBK; the window converts at its own boundary.
class WindowOps {
public:
    virtual ~WindowOps() = default;

    // Labels, buttons (caption), edit boxes.
    virtual GbkText text(Control control) const = 0;
    virtual void set_text(Control control, const GbkText& text) = 0;
    // Check boxes and radio buttons. Checking a radio button unchecks the
    // others of its group box.
    virtual bool is_checked(Control control) const = 0;
    virtual void set_checked(Control control, bool checked) = 0;
    // Combo boxes: index of the selected entry, -1 when none; selecting an
    // index the box has no entry for does nothing.
    virtual int selected_entry(Control control) const = 0;
    virtual void select_entry(Control control, int index) = 0;
    virtual void set_enabled(Control control, bool enabled) = 0;
    virtual void set_visible(Control control, bool visible) = 0;
    // The picture box; an empty buffer or bytes that are no picture clear it.
    virtual void set_picture(Control control, const ByteBuffer& picture) = 0;
    // 状态条1: the text of part 0, 1 or 2.
    virtual void set_part_text(int part, const GbkText& text) = 0;
    // Why a label or a status part reads as it does, shown when the pointer
    // rests on it; the empty text shows none. A new text of the label or the
    // part takes away the tool tip that explained the old one.
    virtual void set_tool_tip(Control control, const GbkText& text) = 0;
    virtual void set_part_tool_tip(int part, const GbkText& text) = 0;

    // 超级列表框1. A row or column that does not exist reads as empty text
    // and as unchecked; writing to one does nothing.
    virtual int row_count() const = 0;
    // A new unchecked row after the last; missing cells are empty.
    virtual void append_row(const TextList& cells) = 0;
    virtual GbkText cell_text(int row, int column) const = 0;
    virtual void set_cell_text(int row, int column, const GbkText& text) = 0;
    // Why a cell reads as it does, shown when the pointer rests on it; the
    // empty text shows none. A new text of the cell takes the tip away.
    virtual void set_cell_tool_tip(int row, int column, const GbkText& text) = 0;
    virtual int check_state(int row) const = 0;  // 1 checked, 0 not
    virtual void set_check_state(int row, int state) = 0;
    virtual int current_row() const = 0;  // -1 when no row is selected
    virtual void delete_all_rows() = 0;
    // In the form's pixels (as list_columns gives them), whatever the
    // window's scale: the collection's width rule reads them as such.
    virtual int column_width(int column) const = 0;
    virtual void set_column_width(int column, int width) = 0;

    // What a window shows of the runs beyond the form's controls. Each does
    // nothing here, so that a window without them still works as before.
    //
    // The progress bar beside the status bar's parts, which the two kinds
    // of run share: a window keeps a ProgressSlot, passes each call through
    // its update() and shows what that gives (nothing: no bar).
    virtual void set_run_progress(RunKind /*kind*/, const std::optional<RunProgress>& /*progress*/) {}
    // The row being applied for (-1: none), scrolled into view and marked
    // apart from the others; the selection stays as it is. A row that does
    // not exist marks none.
    virtual void mark_row_in_progress(int /*row*/) {}
    // Whether the window is the active window, that the user works in.
    // A window that cannot tell says it is, so that nothing is notified.
    virtual bool is_active() const { return true; }
};

}  // namespace trialdesk
