// Where the record file goes on Linux: the XDG Base Directory rules.
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "service/record_file.h"

namespace trialdesk {
namespace {

// Sets an environment variable for the scope, then puts it back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(RecordPlace, XdgDataHomeElseTheHomesLocalShare) {
    const struct {
        const char* data_home;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/data/me", "/home/me", "/data/me/TrialDesk"},
        {nullptr, "/home/me", "/home/me/.local/share/TrialDesk"},
        {"", "/home/me", "/home/me/.local/share/TrialDesk"},
        {"relative/data", "/home/me", "/home/me/.local/share/TrialDesk"},  // a relative one is ignored
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const ScopedEnv data_home("XDG_DATA_HOME", c.data_home);
        const ScopedEnv home("HOME", c.home);
        EXPECT_EQ(application_data_folder().string(), c.folder);
    }
}

}  // namespace
}  // namespace trialdesk
