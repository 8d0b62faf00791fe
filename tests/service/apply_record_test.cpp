// The record of applications: its line format, what reading makes of a
// file a crash cut short, and a place where nothing can be written.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "service/apply_record.h"
#include "service/record_file.h"
#include "support/temp_folder.h"
#include "text/code_page.h"

namespace trialdesk {
namespace {

using testing::TempFolder;

std::string file_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

ApplyRecordEntry entry(const std::string& account, const std::string& id, bool accepted,
                       const std::string& reason = {}) {
    return {.time = "2024-05-01 14:03:22",
            .account = account,
            .trial_id = id,
            .title = utf8_bytes(u8"经典保温杯 ") + id,
            .address = "http://vip.example.com/" + id + ".html",
            .accepted = accepted,
            .reason = reason};
}

TEST(ApplyRecordFormat, OneLineOfSevenTabSeparatedFields) {
    EXPECT_EQ(record_line(entry("demo", "1000001", true)),
              utf8_bytes(u8"2024-05-01 14:03:22\tdemo\t1000001\t经典保温杯 1000001\thttp://vip.example.com/1000001.html\t"
                 u8"申请成功\t\n"));
    EXPECT_EQ(record_line(entry(utf8_bytes(u8"张三"), "7", false, utf8_bytes(u8"连接被拒绝"))),
              utf8_bytes(u8"2024-05-01 14:03:22\t张三\t7\t经典保温杯 7\thttp://vip.example.com/7.html\t申请失败\t连接被拒绝\n"));
}

TEST(ApplyRecordFormat, EveryFieldReadsBackWhateverItHolds) {
    const struct {
        const char* name;
        ApplyRecordEntry entry;
    } cases[] = {
        {"plain", entry("demo", "1000001", true)},
        {"tab and line breaks in a title",
         {"2024-01-01 00:00:00", "a", "1", "x\ty\nz\r\n", "http://a/1.html", false, "reason"}},
        {"backslashes, also before t and n", {"t", "a\\b", "1", "\\t\\n\\", "\\", true, "\\"}},
        {"empty fields but the time", {"t", "", "", "", "", false, ""}},
        {"Chinese everywhere",
         {utf8_bytes(u8"二〇二四"), utf8_bytes(u8"张三"), "1", utf8_bytes(u8"试用"), "http://x/", true,
          utf8_bytes(u8"超时")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = record_line(c.entry);
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 6);
        EXPECT_EQ(parse_record(line), std::vector<ApplyRecordEntry>{c.entry});
    }
}

TEST(ApplyRecordFormat, LinesThatAreNotTheFormatsArePassedOver) {
    const std::string good = record_line(entry("demo", "1", true));
    const struct {
        const char* name;
        std::string line;
    } cases[] = {
        {"six fields", "t\ta\t1\tx\thttp://a/\t" + utf8_bytes(u8"申请成功") + "\n"},
        {"eight fields", "t\ta\t1\tx\thttp://a/\t" + utf8_bytes(u8"申请成功") + "\t\t\n"},
        {"another result", "t\ta\t1\tx\thttp://a/\t" + utf8_bytes(u8"已申请") + "\t\n"},
        {"no time", "\ta\t1\tx\thttp://a/\t" + utf8_bytes(u8"申请成功") + "\t\n"},
        {"an unknown escape", "t\ta\\q\t1\tx\thttp://a/\t" + utf8_bytes(u8"申请成功") + "\t\n"},
        {"a backslash at the end of a field", "t\ta\\\t1\tx\thttp://a/\t" + utf8_bytes(u8"申请成功") + "\t\n"},
        {"an empty line", "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse_record(good + c.line + good).size(), 2u);
    }
}

TEST(ApplyRecordFormat, EntriesReadFromBytesOutliveThem) {
    // Fields read from a file view its bytes; the entries keep them, so an
    // entry copied out of the record reads the same after the bytes it was
    // read from, and every other entry, are gone. (Under AddressSanitizer a
    // field left viewing freed bytes fails here.)
    const ApplyRecordEntry plain = entry("demo", "1000001", true);
    const ApplyRecordEntry escaped = entry("a\tb", "2", false, "x\\y\nz");
    std::optional<ApplyRecordEntry> kept, kept_escaped, one_line;
    {
        std::string bytes = record_line(plain) + record_line(escaped) + "cut off";
        std::vector<ApplyRecordEntry> entries = parse_record(std::move(bytes));
        ASSERT_EQ(entries.size(), 2u);
        kept = entries[0];
        kept_escaped = entries[1];
        std::string line = record_line(plain);
        line.pop_back();
        one_line = parse_record_line(line);
        line.assign(line.size(), '#');
    }
    EXPECT_EQ(kept, plain);
    EXPECT_EQ(kept_escaped, escaped);
    EXPECT_EQ(one_line, plain);
    // Copies and assignments keep what they copy, owned or viewed.
    ApplyRecordEntry copy = *kept;
    copy.title = kept_escaped->reason;
    kept.reset();
    kept_escaped.reset();
    EXPECT_EQ(copy.title, "x\\y\nz");
    EXPECT_EQ(copy.address, plain.address);
}

TEST(ApplyRecordFile, AppendsReadBackAtTheNextStart) {
    TempFolder folder;
    const auto file = folder / "data" / "TrialDesk" / "apply-record.tsv";  // the folders are made
    {
        ApplyRecord record(file);
        record.load();
        EXPECT_TRUE(record.kept());
        EXPECT_TRUE(record.append(entry("demo", "1", true)));
        EXPECT_TRUE(record.append(entry("demo", "2", false, "timeout")));
        EXPECT_TRUE(record.append(entry("other", "3", true)));
    }
    EXPECT_EQ(file_text(file), record_line(entry("demo", "1", true)) + record_line(entry("demo", "2", false, "timeout")) +
                                   record_line(entry("other", "3", true)));

    ApplyRecord again(file);
    again.load();
    EXPECT_TRUE(again.kept());
    EXPECT_EQ(again.entries(), (std::vector<ApplyRecordEntry>{entry("demo", "1", true), entry("demo", "2", false, "timeout"),
                                                              entry("other", "3", true)}));
    // Only a success counts, and only for the account that had it.
    EXPECT_TRUE(again.applied_before("demo", "1"));
    EXPECT_FALSE(again.applied_before("demo", "2"));
    EXPECT_FALSE(again.applied_before("demo", "3"));
    EXPECT_TRUE(again.applied_before("other", "3"));
    EXPECT_FALSE(again.applied_before("other", "1"));
}

TEST(ApplyRecordFile, ATornLastLineIsSkippedAndTheNextAppendStaysWhole) {
    const std::string whole = record_line(entry("demo", "1", true));
    const std::string second = record_line(entry("demo", "2", false, "timeout"));
    const struct {
        const char* name;
        std::string torn;
    } cases[] = {
        {"cut inside the title", second.substr(0, 40)},
        {"cut inside the reason", second.substr(0, second.size() - 3)},
        {"cut before its line feed", second.substr(0, second.size() - 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto file = folder / "apply-record.tsv";
        write_file(file, whole + c.torn);

        ApplyRecord record(file);
        record.load();
        EXPECT_TRUE(record.kept());
        EXPECT_EQ(record.entries(), std::vector<ApplyRecordEntry>{entry("demo", "1", true)});
        EXPECT_TRUE(record.append(entry("demo", "3", true)));

        // What was there stays as it was: the cut-off line is closed and
        // stays a line of its own, which reading passes over.
        const std::string text = file_text(file);
        EXPECT_EQ(text.substr(0, whole.size() + c.torn.size()), whole + c.torn);
        EXPECT_TRUE(text.ends_with("\n" + record_line(entry("demo", "3", true))));
        // Closed so that it never reads as an application, whole as it may look.
        ApplyRecord again(file);
        again.load();
        EXPECT_EQ(again.entries(), (std::vector<ApplyRecordEntry>{entry("demo", "1", true), entry("demo", "3", true)}));
    }
}

TEST(ApplyRecordFile, APlaceWhereNothingCanBeWrittenStopsNothing) {
    TempFolder folder;
    const auto blocker = folder / "a-file";
    write_file(blocker, "x");
    const struct {
        const char* name;
        std::filesystem::path file;
    } cases[] = {
        {"a folder in the file's place", folder.path()},
        {"a file in the folder's place", blocker / "apply-record.tsv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ApplyRecord record(c.file);
        record.load();
        EXPECT_FALSE(record.kept());
        EXPECT_FALSE(record.problem().empty());
        EXPECT_FALSE(record.append(entry("demo", "1", true)));
        // Still remembered while the program runs.
        EXPECT_TRUE(record.applied_before("demo", "1"));
        EXPECT_EQ(record.entries().size(), 1u);
    }
    EXPECT_EQ(file_text(blocker), "x");
}

TEST(ApplyRecordFile, ForgettingRemovesTheFileAndWhatItSaid) {
    TempFolder folder;
    const auto file = folder / "apply-record.tsv";
    ApplyRecord record(file);
    record.load();
    record.append(entry("demo", "1", true));
    EXPECT_TRUE(record.forget());
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(record.applied_before("demo", "1"));
    EXPECT_TRUE(record.entries().empty());
    record.append(entry("demo", "2", true));  // a new record begins
    ApplyRecord again(file);
    again.load();
    EXPECT_EQ(again.entries(), std::vector<ApplyRecordEntry>{entry("demo", "2", true)});
}

// A damaged disk or another file saved in the record's place: reading it
// would hold the start for as long as it takes and all the memory it needs.
// It is not read and not written to; the program starts and says so.
TEST(ApplyRecordFile, AFileLargerThanTheBoundIsNeitherReadNorTouched) {
    const std::string first = record_line(entry("demo", "1", true));
    const struct {
        const char* name;
        std::uintmax_t size;
    } cases[] = {
        {"one byte past the bound", kLargestRecordRead + 1},
        {"three gigabytes without a line feed", std::uintmax_t{3} << 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto file = folder / "apply-record.tsv";
        write_file(file, first + "x");
        std::filesystem::resize_file(file, c.size);  // sparse: no disk space, no time
        const auto written_at = std::filesystem::last_write_time(file);

        ApplyRecord record(file);
        record.load();
        EXPECT_FALSE(record.kept());
        EXPECT_NE(record.problem().bytes().find("64 MiB"), std::string::npos) << gbk_to_utf8(record.problem());
        EXPECT_TRUE(record.entries().empty());
        EXPECT_FALSE(record.append(entry("demo", "2", true)));
        EXPECT_TRUE(record.applied_before("demo", "2"));  // remembered while the program runs

        EXPECT_EQ(std::filesystem::file_size(file), c.size);
        EXPECT_EQ(std::filesystem::last_write_time(file), written_at);
        std::ifstream in(file, std::ios::binary);
        std::string start(first.size(), '\0');
        in.read(start.data(), static_cast<std::streamsize>(start.size()));
        EXPECT_EQ(start, first);
        in.close();

        // Forgetting it is the user's own choice: then a new record begins.
        EXPECT_TRUE(record.forget());
        EXPECT_TRUE(record.kept());
        EXPECT_TRUE(record.append(entry("demo", "3", true)));
        EXPECT_EQ(file_text(file), record_line(entry("demo", "3", true)));
    }
}

// A line that cannot be written (a spreadsheet holding the file open, a
// full disk) is not lost: it goes to the file, in order, with the next line
// that can be written, and the record is kept again.
TEST(ApplyRecordFile, LinesThatCouldNotBeWrittenGoWithTheNextThatCan) {
    TempFolder folder;
    const auto blocker = folder / "data";
    const auto file = blocker / "apply-record.tsv";
    write_file(blocker, "x");  // a file where the record's folder belongs
    ApplyRecord record(file);
    record.load();
    EXPECT_FALSE(record.append(entry("demo", "1", true)));
    EXPECT_FALSE(record.append(entry("demo", "2", false, "timeout")));
    EXPECT_FALSE(record.kept());

    std::filesystem::remove(blocker);
    EXPECT_TRUE(record.append(entry("demo", "3", true)));
    EXPECT_TRUE(record.kept());
    EXPECT_TRUE(record.problem().empty());
    EXPECT_EQ(file_text(file), record_line(entry("demo", "1", true)) + record_line(entry("demo", "2", false, "timeout")) +
                                   record_line(entry("demo", "3", true)));
    EXPECT_TRUE(record.append(entry("demo", "4", true)));  // written once only
    EXPECT_EQ(file_text(file).size(), (record_line(entry("demo", "1", true)) + record_line(entry("demo", "2", false, "timeout")) +
                                       record_line(entry("demo", "3", true)) + record_line(entry("demo", "4", true)))
                                          .size());
}

TEST(ApplyRecordFile, ForgettingEndsTheNotSavedState) {
    TempFolder folder;
    const auto file = folder / "apply-record.tsv";
    std::filesystem::create_directory(file);  // an empty folder in the file's place
    ApplyRecord record(file);
    record.load();
    EXPECT_FALSE(record.append(entry("demo", "1", true)));
    EXPECT_FALSE(record.kept());
    EXPECT_TRUE(record.forget());
    EXPECT_TRUE(record.kept());
    EXPECT_TRUE(record.problem().empty());
    EXPECT_TRUE(record.append(entry("demo", "2", true)));
    EXPECT_EQ(file_text(file), record_line(entry("demo", "2", true)));  // the forgotten line stays forgotten
}

TEST(ApplyRecordFile, NoFileKeepsNoRecordAndMissesNone) {
    ApplyRecord record;
    record.load();
    EXPECT_TRUE(record.kept());
    EXPECT_TRUE(record.append(entry("demo", "1", true)));
    EXPECT_TRUE(record.applied_before("demo", "1"));
}

TEST(ApplyRecordFile, TheTimeIsTheLocalClocksToTheSecond) {
    const std::string time = record_time_now();
    ASSERT_EQ(time.size(), 19u) << time;
    EXPECT_EQ(time[4], '-');
    EXPECT_EQ(time[10], ' ');
    EXPECT_EQ(time[13], ':');
}

}  // namespace
}  // namespace trialdesk
