// What the record file's writer makes lasting on Linux: a file, or a
// folder, made for the record is only there after a power cut once the
// folder holding it was synced. This program's own fsync() stands in front
// of the C library's: it notes what is synced and passes the call on.
#include <climits>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "service/record_file.h"
#include "support/temp_folder.h"

namespace {

std::mutex synced_mutex;
std::set<std::string> synced;

}  // namespace

extern "C" int fsync(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link, target, sizeof target);
    if (length > 0) {
        const std::lock_guard lock(synced_mutex);
        synced.emplace(target, static_cast<std::size_t>(length));
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace trialdesk {
namespace {

std::set<std::string> synced_now() {
    const std::lock_guard lock(synced_mutex);
    return std::exchange(synced, {});
}

TEST(RecordFileSync, EveryFolderMadeForTheRecordIsSyncedInTheFolderHoldingIt) {
    testing::TempFolder folder;
    const std::filesystem::path root = std::filesystem::canonical(folder.path());
    const auto file = root / "share" / "TrialDesk" / "apply-record.tsv";
    synced_now();
    ASSERT_EQ(append_line_durably(file, "line\n"), "");
    EXPECT_EQ(synced_now(), (std::set<std::string>{root.string(), (root / "share").string(),
                                                   (root / "share" / "TrialDesk").string(), file.string()}));

    // A second line: the file alone.
    ASSERT_EQ(append_line_durably(file, "line\n"), "");
    EXPECT_EQ(synced_now(), std::set<std::string>{file.string()});
}

}  // namespace
}  // namespace trialdesk
