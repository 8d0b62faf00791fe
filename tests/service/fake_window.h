#pragma once

#include <array>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "service/window_ops.h"

namespace trialdesk::testing {

// An in-memory window that answers the window operations like the real one,
// with the form's initial state. A mutex lets tests look at it while a run
// is under way.
class FakeWindow : public WindowOps {
public:
    FakeWindow();

    GbkText text(Control control) const override;
    void set_text(Control control, const GbkText& text) override;
    bool is_checked(Control control) const override;
    void set_checked(Control control, bool checked) override;  // checks a radio button's group mates off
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

    // Test set-up and inspection.
    void set_active(bool active);
    // Called after every set_cell_text, outside the window's lock, on the
    // thread that wrote the cell.
    void on_cell_written(std::function<void(int row, int column)> hook);
    // What the progress bar shows now; nothing when it is hidden.
    std::optional<RunProgress> progress() const;
    // Every change of the progress bar, in order: its text, or "(none)".
    std::vector<std::string> progress_history() const;
    int row_in_progress() const;
    // Every row marked, in order (-1 for none).
    std::vector<int> marked_rows() const;
    void select_row(int row);
    bool is_enabled(Control control) const;
    bool is_visible(Control control) const;
    GbkText part_text(int part) const;
    GbkText tool_tip(Control control) const;
    GbkText part_tool_tip(int part) const;
    GbkText cell_tool_tip(int row, int column) const;
    std::vector<TextList> rows() const;
    ByteBuffer picture() const;
    // The panel's operations in the order they happened: "hide NAME",
    // "show NAME", "text NAME" and "picture NAME", names in UTF-8.
    std::vector<std::string> panel_operations() const;
    // How often the text of `control` has been read.
    int text_reads(Control control) const;

private:
    mutable std::mutex mutex_;
    std::map<Control, GbkText> texts_;
    std::map<Control, bool> checked_;
    std::map<Control, int> selected_;
    std::map<Control, bool> enabled_;
    std::map<Control, bool> visible_;
    std::array<GbkText, 3> parts_;
    std::map<Control, GbkText> tool_tips_;
    std::array<GbkText, 3> part_tool_tips_;
    std::vector<TextList> rows_;
    std::map<std::pair<int, int>, GbkText> cell_tool_tips_;  // by row and column
    std::vector<int> checks_;
    std::array<int, kColumnCount> widths_{46, 206, 60, 60, 60, 0, 0, 60};
    int current_row_ = -1;
    ByteBuffer picture_;
    std::vector<std::string> panel_operations_;
    mutable std::map<Control, int> text_reads_;
    ProgressSlot progress_slot_;
    std::optional<RunProgress> progress_;
    std::vector<std::string> progress_history_;
    int row_in_progress_ = -1;
    std::vector<int> marked_rows_;
    bool active_ = true;
    std::function<void(int, int)> cell_written_;
};

}  // namespace trialdesk::testing
