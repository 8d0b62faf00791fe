#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace trialdesk::demo {

// The threads that answer requests: one more whenever a job finds none
// idle, so that an answer held up (a slow page, a test holding a request)
// never holds up the others. Threads stay for later jobs until join().
class AnswerThreads {
public:
    AnswerThreads() = default;
    ~AnswerThreads() { join(); }
    AnswerThreads(const AnswerThreads&) = delete;
    AnswerThreads& operator=(const AnswerThreads&) = delete;

    // Runs `job` on an idle thread or a new one; once join() has begun, not at all.
    void run(std::function<void()> job);
    // Runs every job given so far to its end and ends the threads.
    void join();

private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool ending_ = false;
};

}  // namespace trialdesk::demo
