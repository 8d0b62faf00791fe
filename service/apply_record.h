#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "service/record_text.h"
#include "text/gbk_text.h"

namespace trialdesk {

// One application as the record keeps it. Texts are UTF-8, as in the file.
struct ApplyRecordEntry {
    RecordText time;      // local time, "2024-05-01 14:03:22"
    RecordText account;   // the name that signed in
    RecordText trial_id;
    RecordText title;
    RecordText address;
    bool accepted = false;  // "申请成功"; else "申请失败"
    RecordText reason;      // why no answer came, for a network failure; else empty
    // The file's bytes that the texts read from it view; none for an entry
    // the program made.
    std::shared_ptr<const std::string> read_from = {};

    friend bool operator==(const ApplyRecordEntry& left, const ApplyRecordEntry& right) {
        // As views: two texts compared through one type, which C++20's
        // reversed comparisons would find ambiguous otherwise.
        return left.time.view() == right.time.view() && left.account.view() == right.account.view() &&
               left.trial_id.view() == right.trial_id.view() && left.title.view() == right.title.view() &&
               left.address.view() == right.address.view() && left.accepted == right.accepted &&
               left.reason.view() == right.reason.view();
    }
};

// The record file's format: UTF-8 text, one application a line, each line
// ending in LF and holding seven fields separated by tabs: time, account,
// trial id, title, trial address, result ("申请成功" or "申请失败"), reason.
// Inside a field a backslash, a tab, a LF and a CR are written "\\", "\t",
// "\n" and "\r". `record_line` gives one line with its LF.
std::string record_line(const ApplyRecordEntry& entry);

// One line without its LF; nothing when it is not such a line.
std::optional<ApplyRecordEntry> parse_record_line(std::string_view line);

// Every line of a record file's bytes, in file order. A last line without
// its LF (cut off by a crash or a power cut) and any line that is not one of
// the format's are passed over. Appending closes a cut-off line with a tab,
// a lone backslash and LF, which makes it no line of the format. The
// entries view one copy of the bytes, which they keep; the second form
// keeps `bytes` itself, copying nothing.
std::vector<ApplyRecordEntry> parse_record(std::string_view bytes);
std::vector<ApplyRecordEntry> parse_record(std::string&& bytes);

// The text a row's 申请状态 reads after a collection when the record shows
// that the signed-in account applied for its trial with success before.
const GbkText& applied_before_text();

// The local time now, as the record writes it.
std::string record_time_now();

// The largest record file read at start-up. A line takes about 200 bytes,
// so 64 MiB hold some 300,000 applications: decades of daily use (twenty a
// day for thirty years are some 45 MiB). A larger file is no record of this
// program's making (a damaged disk, another file saved in its place), and
// reading it would hold the window and its memory for nothing.
inline constexpr std::uintmax_t kLargestRecordRead = std::uintmax_t{64} << 20;

// The program's record of applications, kept in a file between runs. Every
// apply result is appended and on the disk before the row shows it; lines
// are never rewritten. A file that cannot be read or written never stops
// anything: the record then says it is not kept, and why. Lines that could
// not be written are kept and written, in order, with the next line that
// can be. A file larger than kLargestRecordRead is neither read nor written
// to: it stays as it is. Thread-safe: the apply worker appends while the
// window reads.
class ApplyRecord {
public:
    // `file` empty: no record is kept, and none is missed.
    explicit ApplyRecord(std::filesystem::path file = {});
    ApplyRecord(const ApplyRecord&) = delete;
    ApplyRecord& operator=(const ApplyRecord&) = delete;

    const std::filesystem::path& file() const { return file_; }

    // At start-up: reads what the file holds, and makes sure it can be
    // appended to (making it when missing). Never throws.
    void load();

    // Whether every line so far reached the disk; false also when the file
    // could not be read. Always true without a file.
    bool kept() const;
    // Why the record is not kept, for the status bar's tool tip; empty
    // while it is.
    GbkText problem() const;

    // The account whose applications the run records and whose earlier
    // successes a collection marks: the name of the last sign-in that
    // succeeded (GBK, as typed).
    void set_account(const GbkText& name);
    std::string account() const;  // UTF-8

    // Appends an application: on the disk before it returns, after the
    // lines that could not be written before (false when it could not be
    // written; the entry is still remembered, and its line kept for the
    // next append).
    bool append(const ApplyRecordEntry& entry);

    // Whether `account` (UTF-8) applied for `trial_id` with success before.
    bool applied_before(const std::string& account, const std::string& trial_id) const;
    // The same for the signed-in account (set_account) and a trial id as the
    // list shows it (GBK); false for an empty id.
    bool account_applied_before(const GbkText& trial_id) const;

    std::vector<ApplyRecordEntry> entries() const;  // in file order, oldest first

    // Forgets every application, and the lines not written yet: the file
    // goes, and the record is kept again. False when it could not be
    // removed (it then stays as it was, and so do the entries).
    bool forget();

private:
    void remember(const ApplyRecordEntry& entry);  // with data_mutex_ held

    const std::filesystem::path file_;
    std::mutex file_mutex_;  // one writer of the file at a time; never held while data_mutex_ is
    mutable std::mutex data_mutex_;
    std::vector<ApplyRecordEntry> entries_;
    std::unordered_set<std::string> succeeded_;  // account, a zero byte, trial id
    std::string account_;
    // Why the record is not kept (UTF-8, empty while it is): the file could
    // not be read at start-up, which holds until it is forgotten, or the
    // last line could not be written, until one can.
    std::string read_problem_;
    std::string write_problem_;
    std::string unwritten_;    // lines that did not reach the file yet, in order
    bool left_alone_ = false;  // a file too large to read is not written to either
};

}  // namespace trialdesk
