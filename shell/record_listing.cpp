/*
 * Turns an ApplyRecord's entries into rows for the record window. refresh copies the entries,
 * collects each distinct account in order of first appearance, and reapplies the account filter by
 * name. filter_by_account fills shown_ with entry indices in reverse record order, so row 0 is the
 * record's last matching entry. cell, reason and csv all read through shown_.
 */
#include "shell/record_listing.h"

#include <algorithm>
#include <unordered_set>

#include "shell/csv_text.h"
#include "text/code_page.h"

namespace trialdesk {

namespace {

std::string result_text(const ApplyRecordEntry& entry) {
    return utf8_bytes(entry.accepted ? u8"申请成功" : u8"申请失败");
}

}  // namespace

const std::vector<GbkText>& record_column_titles() {
    static const std::vector<GbkText> titles = {gbk(u8"时间"),     gbk(u8"账号"),     gbk(u8"商品ID"),
                                                gbk(u8"商品名称"), gbk(u8"申请状态"), gbk(u8"原因")};
    return titles;
}

const std::vector<int>& record_column_widths() {
    static const std::vector<int> widths = {150, 80, 70, 230, 70, 210};
    return widths;
}

RecordListing::RecordListing(ApplyRecord& record) : record_(record) {
    refresh();
}

void RecordListing::refresh() {
    // The filtered account is kept by name before accounts_ is rebuilt, because its index can
    // shift. Example: filter 1 on accounts [a, b] becomes 0 after a refresh that yields [b, a]. An
    // account that is no longer present turns the filter off.
    const GbkText account = filter_ >= 0 && filter_ < static_cast<int>(accounts_.size()) ? accounts_[filter_] : GbkText();
    entries_ = record_.entries();
    accounts_.clear();
    std::unordered_set<std::string> seen;
    for (const ApplyRecordEntry& entry : entries_)
        if (seen.insert(std::string(entry.account)).second) accounts_.push_back(utf8_to_gbk(entry.account));
    const auto found = std::find(accounts_.begin(), accounts_.end(), account);
    filter_by_account(account.empty() || found == accounts_.end() ? -1 : static_cast<int>(found - accounts_.begin()));
}

void RecordListing::filter_by_account(int index) {
    // Any index outside accounts_, such as -1 or -2, means every account.
    filter_ = index >= 0 && index < static_cast<int>(accounts_.size()) ? index : -1;
    const std::string account = filter_ >= 0 ? gbk_to_utf8(accounts_[filter_]) : std::string();
    shown_.clear();
    // i-- > 0 tests before decrementing, so the loop visits entries_.size()-1 down to 0 without
    // underflow and runs no iteration on an empty record.
    for (std::size_t i = entries_.size(); i-- > 0;)
        if (filter_ < 0 || entries_[i].account == std::string_view(account)) shown_.push_back(i);
}

const ApplyRecordEntry* RecordListing::shown(int row) const {
    // A row outside shown_ gives nullptr, which cell and reason turn into empty text.
    if (row < 0 || row >= row_count()) return nullptr;
    return &entries_[shown_[static_cast<std::size_t>(row)]];
}

GbkText RecordListing::cell(int row, int column) const {
    const ApplyRecordEntry* entry = shown(row);
    if (!entry) return {};
    switch (column) {
        case kRecordTime: return utf8_to_gbk(entry->time);
        case kRecordAccount: return utf8_to_gbk(entry->account);
        case kRecordTrial: return utf8_to_gbk(entry->trial_id);
        case kRecordTitle: return utf8_to_gbk(entry->title);
        case kRecordResult: return utf8_to_gbk(result_text(*entry));
        case kRecordReason: return utf8_to_gbk(entry->reason);
        default: return {};
    }
}

GbkText RecordListing::reason(int row) const {
    const ApplyRecordEntry* entry = shown(row);
    return entry ? utf8_to_gbk(entry->reason) : GbkText();
}

std::string RecordListing::csv() const {
    std::vector<std::vector<std::string>> rows;
    // The CSV has an address column that the table lacks, and its texts stay UTF-8 while the
    // table's cells are converted to GBK.
    rows.push_back({utf8_bytes(u8"时间"), utf8_bytes(u8"账号"), utf8_bytes(u8"商品ID"), utf8_bytes(u8"商品名称"),
                    utf8_bytes(u8"商品地址"), utf8_bytes(u8"申请状态"), utf8_bytes(u8"原因")});
    for (const std::size_t i : shown_) {
        const ApplyRecordEntry& e = entries_[i];
        rows.push_back({std::string(e.time), std::string(e.account), std::string(e.trial_id), std::string(e.title),
                        std::string(e.address), result_text(e), std::string(e.reason)});
    }
    return csv_document(rows);
}

GbkText RecordListing::forget_question() {
    return gbk(u8"清除全部申请记录？清除后无法恢复，以前申请成功的商品也不再标为“已申请”。");
}

bool RecordListing::forget() {
    // The listing is refreshed only when the record could be forgotten; on failure it keeps its
    // rows.
    if (!record_.forget()) return false;
    refresh();
    return true;
}

}  // namespace trialdesk
