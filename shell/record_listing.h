#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "service/apply_record.h"

namespace trialdesk {

// The record window's columns, counted from 0.
enum RecordColumn : int {
    kRecordTime = 0,     // "时间"
    kRecordAccount = 1,  // "账号"
    kRecordTrial = 2,    // "商品ID"
    kRecordTitle = 3,    // "商品名称"
    kRecordResult = 4,   // "申请状态"
    kRecordReason = 5,   // "原因": why no answer came, readable without hovering
    kRecordColumnCount = 6,
};

// The column titles, in that order.
const std::vector<GbkText>& record_column_titles();
// The columns' widths at 96 dpi, in that order: the time fits its stamp,
// the title and the reason take what is left of the window's width.
const std::vector<int>& record_column_widths();
// The record window's client size at 96 dpi, which the columns fill.
inline constexpr int kRecordWindowWidth = 840;
inline constexpr int kRecordWindowHeight = 420;

// The record window's data: the applications of the record, newest first,
// filtered by account. A snapshot: refresh() reads the record again.
class RecordListing {
public:
    explicit RecordListing(ApplyRecord& record);

    // The accounts that appear in the record, in the order they first
    // appear; the filter's entries after "全部账号".
    const std::vector<GbkText>& accounts() const { return accounts_; }
    // Shows only the applications of accounts()[index]; -1 (or any index
    // that is no account): every application.
    void filter_by_account(int index);
    int account_filter() const { return filter_; }

    // The rows shown, newest first.
    int row_count() const { return static_cast<int>(shown_.size()); }
    GbkText cell(int row, int column) const;
    // Why an application failed, for its result's tool tip; empty when it
    // did not fail for a network reason.
    GbkText reason(int row) const;

    // The rows shown as a CSV file (csv_document): a header row of 时间, 账号,
    // 商品ID, 商品名称, 商品地址, 申请状态 and 原因, then every row shown.
    std::string csv() const;

    // What to ask before forget().
    static GbkText forget_question();
    // Forgets the record (every account, not only the one shown) and
    // empties the listing. False when the file could not be removed.
    bool forget();
    // Reads the record again, keeping the filter's account when it is
    // still there.
    void refresh();

private:
    const ApplyRecordEntry* shown(int row) const;

    ApplyRecord& record_;
    std::vector<ApplyRecordEntry> entries_;  // oldest first, as in the file
    std::vector<GbkText> accounts_;
    std::vector<std::size_t> shown_;  // places in entries_, newest first
    int filter_ = -1;
};

}  // namespace trialdesk
