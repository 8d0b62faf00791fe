#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace trialdesk::testing {

// Holds the demo service's answers to requests whose target contains one of
// the held texts, as a slow server would, until the text is released.
class RequestGate {
public:
    void hold(const std::string& target_part) {
        std::lock_guard lock(mutex_);
        holding_.insert(target_part);
    }
    void release(const std::string& target_part) {
        std::lock_guard lock(mutex_);
        holding_.erase(target_part);
        events_.push_back("release " + target_part);
        changed_.notify_all();
    }
    void release_all() {
        std::lock_guard lock(mutex_);
        holding_.clear();
        changed_.notify_all();
    }
    // "arrive TARGET" for every request and "release PART" for every
    // release, in the order they happened.
    std::vector<std::string> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    // How many requests for `target_part` have been held so far.
    int held(const std::string& target_part) const {
        std::lock_guard lock(mutex_);
        auto it = held_.find(target_part);
        return it == held_.end() ? 0 : it->second;
    }

    // Blocks until a request for `target_part` is being held (for threads
    // that cannot run an event loop while they wait).
    void wait_until_held(const std::string& target_part) const {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return held_.count(target_part) != 0; });
    }

    // On the server's thread, before it answers.
    void pass(const std::string& target) {
        std::unique_lock lock(mutex_);
        events_.push_back("arrive " + target);
        for (const auto& part : holding_) {
            if (target.find(part) == std::string::npos) continue;
            const std::string held_part = part;
            ++held_[held_part];
            changed_.notify_all();
            changed_.wait(lock, [&] { return holding_.count(held_part) == 0; });
            return;
        }
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::set<std::string> holding_;
    std::map<std::string, int> held_;
    std::vector<std::string> events_;
};

}  // namespace trialdesk::testing
