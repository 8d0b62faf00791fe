// Where the record file goes on Windows: the local application data folder.
#include <cstdlib>

#include <gtest/gtest.h>

#include "service/record_file.h"

namespace trialdesk {
namespace {

TEST(RecordPlace, TheLocalApplicationDataFolder) {
    const std::filesystem::path folder = application_data_folder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(folder.is_absolute());
    EXPECT_EQ(folder.filename(), L"TrialDesk");
    // The shell's folder is the one the environment names too.
    if (const wchar_t* local = _wgetenv(L"LOCALAPPDATA")) {
        EXPECT_EQ(folder.parent_path(), std::filesystem::path(local));
    }
}

}  // namespace
}  // namespace trialdesk
