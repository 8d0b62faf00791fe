#include "http/curl_transfer.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>
#include <unordered_set>

#include "http/curl_handle.h"
#include "http/curl_result.h"
#include "http/http_request.h"

namespace trialdesk {

namespace {

// The one closing flag of the program, and the multi handles of the
// transfers under way, so that the closing can wake each of them.
class Abandonment {
public:
    void abandon() {
        abandoned_.store(true);
        std::lock_guard lock(mutex_);
        // curl_multi_wakeup(3) may be called from any thread; each handle
        // stays registered, and so alive, while the lock is held.
        for (CURLM* multi : waiting_) curl_multi_wakeup(multi);
    }
    void allow() { abandoned_.store(false); }
    bool abandoned() const { return abandoned_.load(); }

    void watch(CURLM* multi) {
        std::lock_guard lock(mutex_);
        waiting_.insert(multi);
    }
    void unwatch(CURLM* multi) {
        std::lock_guard lock(mutex_);
        waiting_.erase(multi);
    }

private:
    std::atomic<bool> abandoned_ = false;
    std::mutex mutex_;
    std::unordered_set<CURLM*> waiting_;
};

Abandonment& abandonment() {
    static Abandonment instance;
    return instance;
}

// Registers a multi handle for the wake-up while it lives. A transfer
// checks the flag only after this: an abandonment either comes after the
// registration and wakes it, or came before and is seen.
class AbandonmentWatch {
public:
    explicit AbandonmentWatch(CURLM* multi) : multi_(multi) { abandonment().watch(multi_); }
    ~AbandonmentWatch() { abandonment().unwatch(multi_); }
    AbandonmentWatch(const AbandonmentWatch&) = delete;
    AbandonmentWatch& operator=(const AbandonmentWatch&) = delete;

private:
    CURLM* multi_;
};

// The result of the transfer that ended on the multi handle.
TransferEnd finished_transfer(CURLM* multi, RequestFailure& failure) {
    int left = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) {
            long os_errno = 0;
            curl_easy_getinfo(message->easy_handle, CURLINFO_OS_ERRNO, &os_errno);
            failure = request_failure(message->data.result, os_errno);
            return exchange_outcome(message->data.result) == ExchangeOutcome::answered ? TransferEnd::answered
                                                                                       : TransferEnd::broken;
        }
    }
    return TransferEnd::broken;
}

}  // namespace

void abandon_requests() {
    abandonment().abandon();
}

void allow_requests() {
    abandonment().allow();
}

TransferEnd run_transfer(CURL* easy, std::chrono::steady_clock::time_point deadline, RequestFailure& failure) {
    using std::chrono::milliseconds;
    const CurlMulti multi(curl_multi_init());
    if (!multi) return TransferEnd::broken;
    const AbandonmentWatch watch(multi.get());
    const CurlMultiMember member(multi.get(), easy);
    if (!member) return TransferEnd::broken;
    for (;;) {
        if (abandonment().abandoned()) return TransferEnd::abandoned;
        const auto left = std::chrono::ceil<milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            failure = RequestFailure::timed_out;
            return TransferEnd::broken;
        }
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) return TransferEnd::broken;
        if (running == 0) return finished_transfer(multi.get(), failure);
        // Returns on network activity, on libcurl's own next timer, on a
        // wake-up, or when the time left is up, whichever comes first.
        const auto wait = std::min<milliseconds::rep>(left.count(), std::numeric_limits<int>::max());
        if (curl_multi_poll(multi.get(), nullptr, 0, static_cast<int>(wait), nullptr) != CURLM_OK) {
            return TransferEnd::broken;
        }
    }
}

}  // namespace trialdesk
