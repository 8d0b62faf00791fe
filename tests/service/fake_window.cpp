#include "fake_window.h"

#include <algorithm>
#include <initializer_list>

#include "text/code_page.h"

namespace trialdesk::testing {

namespace {

// set_checked uses these groups: checking a member clears every other member of its group, while a
// control in no group leaves all others alone.
const std::vector<std::vector<Control>> kRadioGroups = {
    {Control::单选框_最新试用, Control::单选框_近期试用},
    {Control::单选框_全部商品, Control::单选框_潮流女装, Control::单选框_精品男装, Control::单选框_鞋子箱包,
     Control::单选框_时尚配饰, Control::单选框_美食特产, Control::单选框_数码家电, Control::单选框_家居日用,
     Control::单选框_美容护肤, Control::单选框_综合试用},
    {Control::单选框_最新, Control::单选框_价格, Control::单选框_人气, Control::单选框_份数,
     Control::单选框_剩余份数},
};

// Rejects negatives and anything at or past count, so for count 3, rows 0 to 2 pass while 3 and -1
// fail.
bool valid(int row, std::size_t count) { return row >= 0 && static_cast<std::size_t>(row) < count; }

}  // namespace

FakeWindow::FakeWindow() {
    texts_ = {
        {Control::按钮_采集, gbk(u8"开始采集")},     {Control::按钮_全选, gbk(u8"全选")},
        {Control::按钮_清空列表, gbk(u8"清空列表")}, {Control::按钮_开始申请, gbk(u8"开始申请")},
        {Control::编辑框_间隔, ascii("500")},        {Control::编辑框_页数, ascii("10")},
        {Control::编辑框_份数, ascii("100")},        {Control::编辑框_人数, ascii("1000")},
        {Control::标签_登陆状态, gbk(u8"状态：未登陆")},
    };
    // The first entry of each radio group starts checked, matching what set_checked would leave.
    for (Control radio : {Control::单选框_最新试用, Control::单选框_全部商品, Control::单选框_最新})
        checked_[radio] = true;
    // Only these combos start at index 0; any other control reports -1 from selected_entry.
    for (Control combo : {Control::组合框_最新上线, Control::组合框_价格, Control::组合框_人气, Control::组合框_份数,
                          Control::组合框_剩余份数, Control::组合框_是否免邮})
        selected_[combo] = 0;
    // Exactly three parts, matching the size of parts_ and part_tool_tips_.
    parts_ = {gbk(u8"工作状态：待机中.."), gbk(u8"申请成功：0个"), gbk(u8"申请失败：0个")};
}

GbkText FakeWindow::text(Control control) const {
    std::lock_guard lock(mutex_);
    // Counts the read even when the control has no text; text_reads_ is mutable because this
    // method is const.
    ++text_reads_[control];
    auto it = texts_.find(control);
    return it == texts_.end() ? GbkText() : it->second;
}

void FakeWindow::set_text(Control control, const GbkText& text) {
    std::lock_guard lock(mutex_);
    texts_[control] = text;
    // A new text drops any tool tip set for the control earlier.
    tool_tips_.erase(control);
    panel_operations_.push_back("text " + std::string(form_name(control)));
}

bool FakeWindow::is_checked(Control control) const {
    std::lock_guard lock(mutex_);
    auto it = checked_.find(control);
    // Controls never set count as unchecked.
    return it != checked_.end() && it->second;
}

int FakeWindow::selected_entry(Control control) const {
    std::lock_guard lock(mutex_);
    auto it = selected_.find(control);
    return it == selected_.end() ? -1 : it->second;
}

void FakeWindow::set_enabled(Control control, bool enabled) {
    std::lock_guard lock(mutex_);
    enabled_[control] = enabled;
}

void FakeWindow::set_visible(Control control, bool visible) {
    std::lock_guard lock(mutex_);
    visible_[control] = visible;
    panel_operations_.push_back((visible ? "show " : "hide ") + std::string(form_name(control)));
}

void FakeWindow::set_picture(Control control, const ByteBuffer& picture) {
    std::lock_guard lock(mutex_);
    // All controls share one picture_; the control only names the log entry.
    picture_ = picture;
    panel_operations_.push_back("picture " + std::string(form_name(control)));
}

void FakeWindow::set_part_text(int part, const GbkText& text) {
    std::lock_guard lock(mutex_);
    // An out-of-range part is ignored, and a new part text clears that part's tool tip.
    if (!valid(part, parts_.size())) return;
    parts_[static_cast<std::size_t>(part)] = text;
    part_tool_tips_[static_cast<std::size_t>(part)] = GbkText();
}

void FakeWindow::set_tool_tip(Control control, const GbkText& text) {
    std::lock_guard lock(mutex_);
    tool_tips_[control] = text;
}

void FakeWindow::set_part_tool_tip(int part, const GbkText& text) {
    std::lock_guard lock(mutex_);
    if (valid(part, part_tool_tips_.size())) part_tool_tips_[static_cast<std::size_t>(part)] = text;
}

int FakeWindow::row_count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(rows_.size());
}

void FakeWindow::append_row(const TextList& cells) {
    std::lock_guard lock(mutex_);
    // Pads or truncates to kColumnCount, so three cells fill columns 0 to 2 and leave the rest
    // empty, while extra cells are dropped.
    TextList row(kColumnCount);
    for (std::size_t i = 0; i < cells.size() && i < row.size(); ++i) row[i] = cells[i];
    rows_.push_back(std::move(row));
    // Each new row starts unchecked, keeping checks_ indexed like rows_.
    checks_.push_back(0);
}

GbkText FakeWindow::cell_text(int row, int column) const {
    std::lock_guard lock(mutex_);
    // Out-of-range coordinates read as empty text rather than throwing.
    if (!valid(row, rows_.size()) || !valid(column, kColumnCount)) return {};
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void FakeWindow::set_cell_text(int row, int column, const GbkText& text) {
    // The hook is copied under the lock and called after the lock is released, because a hook that
    // reads the window would otherwise lock the non-recursive mutex twice.
    std::function<void(int, int)> hook;
    {
        std::lock_guard lock(mutex_);
        // Invalid coordinates return before the hook is taken, so the hook never fires for them.
        if (!valid(row, rows_.size()) || !valid(column, kColumnCount)) return;
        rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
        // Rewriting a cell drops its tool tip.
        cell_tool_tips_.erase({row, column});
        hook = cell_written_;
    }
    if (hook) hook(row, column);
}

void FakeWindow::set_cell_tool_tip(int row, int column, const GbkText& text) {
    std::lock_guard lock(mutex_);
    if (!valid(row, rows_.size()) || !valid(column, kColumnCount)) return;
    cell_tool_tips_[{row, column}] = text;
}

int FakeWindow::check_state(int row) const {
    std::lock_guard lock(mutex_);
    return valid(row, checks_.size()) ? checks_[static_cast<std::size_t>(row)] : 0;
}

void FakeWindow::set_check_state(int row, int state) {
    std::lock_guard lock(mutex_);
    // Any nonzero state is stored as 1; for example, 2 becomes 1.
    if (valid(row, checks_.size())) checks_[static_cast<std::size_t>(row)] = state ? 1 : 0;
}

int FakeWindow::current_row() const {
    std::lock_guard lock(mutex_);
    return current_row_;
}

void FakeWindow::delete_all_rows() {
    std::lock_guard lock(mutex_);
    rows_.clear();
    checks_.clear();
    cell_tool_tips_.clear();
    // The selected row is reset together with the rows it pointed into.
    current_row_ = -1;
}

int FakeWindow::column_width(int column) const {
    std::lock_guard lock(mutex_);
    // widths_ has kColumnCount fixed entries; an out-of-range read gives 0 and an out-of-range
    // write is ignored.
    return valid(column, widths_.size()) ? widths_[static_cast<std::size_t>(column)] : 0;
}

void FakeWindow::set_column_width(int column, int width) {
    std::lock_guard lock(mutex_);
    if (valid(column, widths_.size())) widths_[static_cast<std::size_t>(column)] = width;
}

void FakeWindow::set_checked(Control control, bool checked) {
    std::lock_guard lock(mutex_);
    // Unchecking touches only the control itself, leaving its group mates as they are.
    if (checked) {
        for (const auto& group : kRadioGroups)
            for (Control mate : group)
                if (std::find(group.begin(), group.end(), control) != group.end()) checked_[mate] = false;
    }
    checked_[control] = checked;
}

void FakeWindow::select_entry(Control control, int index) {
    std::lock_guard lock(mutex_);
    // No range check: any index is stored as given.
    selected_[control] = index;
}

void FakeWindow::select_row(int row) {
    std::lock_guard lock(mutex_);
    // No range check against rows_, so a test can select a row that does not exist.
    current_row_ = row;
}

bool FakeWindow::is_enabled(Control control) const {
    std::lock_guard lock(mutex_);
    auto it = enabled_.find(control);
    // Unlike checked, a control never set counts as enabled; is_visible uses the same default.
    return it == enabled_.end() || it->second;
}

bool FakeWindow::is_visible(Control control) const {
    std::lock_guard lock(mutex_);
    auto it = visible_.find(control);
    return it == visible_.end() || it->second;
}

GbkText FakeWindow::part_text(int part) const {
    std::lock_guard lock(mutex_);
    // at() throws std::out_of_range for a bad part, whereas set_part_text ignores it silently.
    return parts_.at(static_cast<std::size_t>(part));
}

GbkText FakeWindow::tool_tip(Control control) const {
    std::lock_guard lock(mutex_);
    auto it = tool_tips_.find(control);
    return it == tool_tips_.end() ? GbkText() : it->second;
}

GbkText FakeWindow::part_tool_tip(int part) const {
    std::lock_guard lock(mutex_);
    return part_tool_tips_.at(static_cast<std::size_t>(part));
}

GbkText FakeWindow::cell_tool_tip(int row, int column) const {
    std::lock_guard lock(mutex_);
    auto it = cell_tool_tips_.find({row, column});
    return it == cell_tool_tips_.end() ? GbkText() : it->second;
}

std::vector<TextList> FakeWindow::rows() const {
    std::lock_guard lock(mutex_);
    return rows_;
}

ByteBuffer FakeWindow::picture() const {
    std::lock_guard lock(mutex_);
    return picture_;
}

int FakeWindow::text_reads(Control control) const {
    std::lock_guard lock(mutex_);
    auto it = text_reads_.find(control);
    return it == text_reads_.end() ? 0 : it->second;
}

std::vector<std::string> FakeWindow::panel_operations() const {
    std::lock_guard lock(mutex_);
    return panel_operations_;
}

void FakeWindow::set_run_progress(RunKind kind, const std::optional<RunProgress>& progress) {
    std::lock_guard lock(mutex_);
    // The slot's answer, not the argument, becomes what the bar shows. Each call appends one
    // history entry, even when nothing changes.
    progress_ = progress_slot_.update(kind, progress);
    progress_history_.push_back(progress_ ? gbk_to_utf8(progress_->text) : "(none)");
}

void FakeWindow::mark_row_in_progress(int row) {
    std::lock_guard lock(mutex_);
    // An out-of-range row is recorded as -1, both as the current mark and in the history.
    row_in_progress_ = valid(row, rows_.size()) ? row : -1;
    marked_rows_.push_back(row_in_progress_);
}

bool FakeWindow::is_active() const {
    std::lock_guard lock(mutex_);
    return active_;
}

void FakeWindow::on_cell_written(std::function<void(int row, int column)> hook) {
    std::lock_guard lock(mutex_);
    // Replacing the hook under the lock means a set_cell_text already running still calls the copy
    // it took.
    cell_written_ = std::move(hook);
}

void FakeWindow::set_active(bool active) {
    std::lock_guard lock(mutex_);
    active_ = active;
}

std::optional<RunProgress> FakeWindow::progress() const {
    std::lock_guard lock(mutex_);
    return progress_;
}

std::vector<std::string> FakeWindow::progress_history() const {
    std::lock_guard lock(mutex_);
    return progress_history_;
}

int FakeWindow::row_in_progress() const {
    std::lock_guard lock(mutex_);
    return row_in_progress_;
}

std::vector<int> FakeWindow::marked_rows() const {
    std::lock_guard lock(mutex_);
    return marked_rows_;
}

}  // namespace trialdesk::testing
