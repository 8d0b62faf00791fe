#include "demo/answer_threads.h"

#include <system_error>

namespace trialdesk::demo {

void AnswerThreads::run(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    if (ending_) return;  // too late: the job goes unrun
    jobs_.push_back(std::move(job));
    if (idle_ < jobs_.size()) {
        try {
            threads_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // No thread to be had: the job waits for a busy one.
        }
    }
    wake_.notify_one();
}

void AnswerThreads::join() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
        threads.swap(threads_);
    }
    wake_.notify_all();
    for (std::thread& thread : threads) thread.join();
}

void AnswerThreads::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        wake_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
        --idle_;
        if (jobs_.empty()) return;  // ending, nothing left to do
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace trialdesk::demo
