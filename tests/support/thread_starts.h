#pragma once

#include <memory>

namespace trialdesk::test_support {

// Makes every thread that is started while it lives fail to start, where
// the platform lets a test do that (thread_starts_posix.cpp: no stack of
// the size a new thread asks for can be had).
class ThreadsCannotStart {
public:
    // Whether the platform lets a test make thread starts fail.
    static bool possible();

    ThreadsCannotStart();
    ~ThreadsCannotStart();
    ThreadsCannotStart(const ThreadsCannotStart&) = delete;
    ThreadsCannotStart& operator=(const ThreadsCannotStart&) = delete;

private:
    struct Saved;  // the platform's default that the destructor puts back
    std::unique_ptr<Saved> saved_;
};

}  // namespace trialdesk::test_support
