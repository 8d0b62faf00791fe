/*
 * Reads and writes the record of applications. record_line escapes seven fields into one
 * tab-separated line ending in LF. parse_record splits the file's bytes at each LF, read_line
 * splits a line at its tabs, and field_text undoes the escapes. The entries view one shared copy
 * of the bytes. ApplyRecord holds the entries, a set of account and trial keys for successes, and
 * the lines not yet written. Every method that touches the file takes file_mutex_ before
 * data_mutex_, never the reverse, so the two locks cannot deadlock.
 */
#include "service/apply_record.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <system_error>
#include <utility>

#include "service/record_file.h"
#include "text/code_page.h"
#include "text/millis_stamp.h"

namespace trialdesk {

namespace {

constexpr std::size_t kFields = 7;
// Ends a line that a crash cut off: a tab and a lone backslash, which no
// line of the format holds, so that the line never reads as an application
// however whole it looks.
constexpr std::string_view kTornLineEnd = "\t\\\n";
// These are compared byte for byte with the raw sixth field, before any unescaping, which works
// because neither text holds a backslash, tab, LF or CR.
constexpr std::string_view kAccepted = "\xE7\x94\xB3\xE8\xAF\xB7\xE6\x88\x90\xE5\x8A\x9F";  // 申请成功
constexpr std::string_view kRefused = "\xE7\x94\xB3\xE8\xAF\xB7\xE5\xA4\xB1\xE8\xB4\xA5";   // 申请失败

// Each byte is handled on its own, so a title holding a tab comes out as the bytes a backslash and
// "t", and no byte inside a field can split the line or end it early.
void append_escaped(std::string& out, std::string_view field) {
    for (const char c : field) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
}

// A field as the entry keeps it: a view of the kept bytes, or, for a field
// with escapes, a text of its own with them undone. Nothing for a backslash
// before anything else.
std::optional<RecordText> field_text(std::string_view field) {
    const char* at = field.data();
    const char* const end = at + field.size();
    // Fast path: most fields hold no backslash and are returned as a view, with no allocation.
    const char* slash = static_cast<const char*>(std::memchr(at, '\\', field.size()));
    if (slash == nullptr) return RecordText::viewing(field);
    std::string out;
    out.reserve(field.size());
    while (slash != nullptr) {
        out.append(at, slash);
        // A backslash as the last byte is what kTornLineEnd leaves behind, so a torn line closed
        // by it fails here or at the result check.
        if (slash + 1 == end) return std::nullopt;
        switch (slash[1]) {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: return std::nullopt;
        }
        // Skips the backslash and its letter. Example: the six bytes a\\\\b (a, two backslash
        // pairs, b) unescape to a, backslash, backslash, b.
        at = slash + 2;
        slash = static_cast<const char*>(std::memchr(at, '\\', static_cast<std::size_t>(end - at)));
    }
    out.append(at, end);
    return RecordText(out);
}

// Reads a line (without its LF) of bytes that `kept` holds; nothing when
// it is no line of the format.
std::optional<ApplyRecordEntry> read_line(std::string_view line, const std::shared_ptr<const std::string>& kept) {
    std::array<std::string_view, kFields> raw;
    const char* at = line.data();
    const char* const end = at + line.size();
    for (std::size_t i = 0; i < kFields; ++i) {
        const char* tab = static_cast<const char*>(std::memchr(at, '\t', static_cast<std::size_t>(end - at)));
        // Each field but the seventh must end at a tab, and the seventh must find none. Six tabs
        // give seven fields; a seventh tab is found at i == 6 and rejects the line.
        if ((tab == nullptr) != (i + 1 == kFields)) return std::nullopt;  // more or fewer fields than the format's
        if (tab == nullptr) tab = end;
        raw[i] = std::string_view(at, static_cast<std::size_t>(tab - at));
        at = tab + 1;
    }
    // An empty time rejects, among others, an empty line. The result is checked raw because it is
    // kept only as a bool.
    if (raw[0].empty() || (raw[5] != kAccepted && raw[5] != kRefused)) return std::nullopt;
    std::array<RecordText, kFields> fields;
    for (std::size_t i = 0; i < kFields; ++i) {
        if (i == 5) continue;
        std::optional<RecordText> field = field_text(raw[i]);
        if (!field) return std::nullopt;
        fields[i] = std::move(*field);
    }
    return ApplyRecordEntry{.time = std::move(fields[0]),
                            .account = std::move(fields[1]),
                            .trial_id = std::move(fields[2]),
                            .title = std::move(fields[3]),
                            .address = std::move(fields[4]),
                            .accepted = raw[5] == kAccepted,
                            .reason = std::move(fields[6]),
                            .read_from = kept};
}

// The zero byte separates the parts, so account "ab" with trial "c" and account "a" with trial
// "bc" give different keys.
std::string key(std::string_view account, std::string_view trial_id) {
    std::string out(account);
    out += '\0';
    out += trial_id;
    return out;
}

}  // namespace

const GbkText& applied_before_text() {
    static const GbkText text = gbk(u8"已申请");
    return text;
}

std::string record_line(const ApplyRecordEntry& entry) {
    std::string line;
    // Only a first guess at the size; longer other fields simply make the string grow.
    line.reserve(64 + entry.title.size() + entry.address.size());
    const std::array<std::string_view, kFields> fields = {
        entry.time,    entry.account, entry.trial_id, entry.title, entry.address,
        entry.accepted ? kAccepted : kRefused, entry.reason};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += '\t';
        append_escaped(line, fields[i]);
    }
    line += '\n';
    return line;
}

std::optional<ApplyRecordEntry> parse_record_line(std::string_view line) {
    // Copied so that the entry's views outlive the caller's `line`.
    const auto kept = std::make_shared<const std::string>(line);
    return read_line(*kept, kept);
}

// Without any LF, rfind gives npos, and npos + 1 wraps to 0, so nothing is kept and no entries
// come back.
std::vector<ApplyRecordEntry> parse_record(std::string_view bytes) {
    // What follows the last LF is no line, or one cut off: not kept.
    return parse_record(std::string(bytes.substr(0, bytes.rfind('\n') + 1)));
}

std::vector<ApplyRecordEntry> parse_record(std::string&& bytes) {
    const auto kept = std::make_shared<const std::string>(std::move(bytes));
    std::vector<ApplyRecordEntry> entries;
    // Room for every line at once: a hundred thousand entries are megabytes,
    // and growing step by step would copy them over and over.
    entries.reserve(static_cast<std::size_t>(std::count(kept->begin(), kept->end(), '\n')));
    const char* at = kept->data();
    const char* const end = at + kept->size();
    // What follows the last LF is no line, or one cut off.
    while (const char* lf = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)))) {
        // A line that does not parse is skipped, and reading goes on with the next one.
        if (auto entry = read_line(std::string_view(at, static_cast<std::size_t>(lf - at)), kept))
            entries.push_back(std::move(*entry));
        at = lf + 1;
    }
    return entries;
}

std::string record_time_now() {
    using namespace std::chrono;
    const LocalMillis now = local_clock_now();
    // Flooring to days gives local midnight; the remainder, floored to seconds, is the time of
    // day, so 22.7 seconds writes "22".
    const auto day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss time{floor<seconds>(now - day)};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

ApplyRecord::ApplyRecord(std::filesystem::path file) : file_(std::move(file)) {}

void ApplyRecord::load() {
    // With no file, nothing is read and both problems stay empty, so kept() stays true.
    if (file_.empty()) return;
    // The file lock is held through the read and the first append, so no append can write between
    // them.
    std::lock_guard file_lock(file_mutex_);
    std::string read_problem;
    std::string write_problem;
    bool left_alone = false;
    std::vector<ApplyRecordEntry> entries;
    try {
        std::string bytes;
        switch (read_whole_file(file_, kLargestRecordRead, bytes)) {
            case FileRead::unreadable: read_problem = "read: cannot read the file"; break;
            case FileRead::too_large:
                // Shifting by 20 turns bytes into MiB: 64 << 20 shows as "64".
                read_problem = "read: larger than " + std::to_string(kLargestRecordRead >> 20) + " MiB, left as it is";
                // Once this is set, append never writes to the file.
                left_alone = true;
                break;
            case FileRead::read:
                entries = parse_record(std::move(bytes));  // the entries keep the bytes they view
                // Opened for appending now, so that a place where nothing can
                // be written shows at start-up rather than at the first
                // application.
                write_problem = append_line_durably(file_, {}, kTornLineEnd);
                break;
        }
    } catch (const std::exception& error) {  // out of memory, above all: the program starts all the same
        entries.clear();
        // On this path the memory is given back, since running low on memory is the likely cause.
        entries.shrink_to_fit();
        read_problem = std::string("read: ") + error.what();
    }
    // The data lock is taken only after the file work, so readers wait only for the swap below.
    std::lock_guard lock(data_mutex_);
    // The set is filled from the entries before they are moved into entries_.
    for (const ApplyRecordEntry& entry : entries) remember(entry);
    entries_ = std::move(entries);
    read_problem_ = std::move(read_problem);
    write_problem_ = std::move(write_problem);
    left_alone_ = left_alone;
}

bool ApplyRecord::kept() const {
    std::lock_guard lock(data_mutex_);
    return read_problem_.empty() && write_problem_.empty();
}

GbkText ApplyRecord::problem() const {
    std::lock_guard lock(data_mutex_);
    // A read problem takes precedence over a write problem.
    const std::string& problem = read_problem_.empty() ? write_problem_ : read_problem_;
    if (problem.empty()) return {};
    return gbk(u8"申请记录没有保存：") + utf8_to_gbk(utf8_bytes(file_.u8string())) +
           gbk(u8"（") + utf8_to_gbk(problem) + gbk(u8"）");
}

void ApplyRecord::set_account(const GbkText& name) {
    // The conversion runs before the lock is taken, so the lock covers only the assignment.
    std::string utf8 = gbk_to_utf8(name);
    std::lock_guard lock(data_mutex_);
    account_ = std::move(utf8);
}

std::string ApplyRecord::account() const {
    std::lock_guard lock(data_mutex_);
    return account_;
}

bool ApplyRecord::append(const ApplyRecordEntry& entry) {
    bool written = true;
    if (!file_.empty()) {
        std::lock_guard file_lock(file_mutex_);
        std::string lines;
        bool left_alone = false;
        {
            std::lock_guard lock(data_mutex_);
            // Pending lines are copied out under the data lock, and the disk write then runs
            // holding only file_mutex_, so readers are not held up by the disk.
            lines = unwritten_;
            left_alone = left_alone_;
        }
        lines += record_line(entry);
        // A left-alone file is never tried: written is false with no new problem, and the line
        // joins unwritten_.
        std::string problem = left_alone ? std::string() : append_line_durably(file_, lines, kTornLineEnd);
        written = !left_alone && problem.empty();
        std::lock_guard lock(data_mutex_);
        if (written) {
            unwritten_.clear();
            write_problem_.clear();
        } else {
            unwritten_ = std::move(lines);
            // An empty problem, from the left-alone case, keeps the earlier message.
            if (!problem.empty()) write_problem_ = std::move(problem);
        }
    }
    std::lock_guard lock(data_mutex_);
    // The entry is remembered even when its line did not reach the file.
    remember(entry);
    entries_.push_back(entry);
    return written;
}

bool ApplyRecord::applied_before(const std::string& account, const std::string& trial_id) const {
    std::lock_guard lock(data_mutex_);
    return succeeded_.contains(key(account, trial_id));
}

bool ApplyRecord::account_applied_before(const GbkText& trial_id) const {
    // Returns false at once for an empty id, without converting it or taking the lock.
    if (trial_id.empty()) return false;
    const std::string id = gbk_to_utf8(trial_id);
    std::lock_guard lock(data_mutex_);
    return succeeded_.contains(key(account_, id));
}

std::vector<ApplyRecordEntry> ApplyRecord::entries() const {
    std::lock_guard lock(data_mutex_);
    return entries_;
}

bool ApplyRecord::forget() {
    if (!file_.empty()) {
        std::lock_guard file_lock(file_mutex_);
        std::error_code error;
        // The error_code form does not throw. A file already missing gives no error, so it counts
        // as removed.
        std::filesystem::remove(file_, error);
        if (error) return false;
    }
    std::lock_guard lock(data_mutex_);
    entries_.clear();
    succeeded_.clear();
    unwritten_.clear();
    read_problem_.clear();
    write_problem_.clear();
    left_alone_ = false;
    return true;
}

void ApplyRecord::remember(const ApplyRecordEntry& entry) {
    // Only successes go into the set, so a refused trial can be applied for again.
    if (entry.accepted) succeeded_.insert(key(entry.account, entry.trial_id));
}

}  // namespace trialdesk
