#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "demo/catalogue.h"

namespace httplib {
class Server;
}

namespace trialdesk::demo {

struct DemoOptions {
    CatalogueShape shape;
    // Added to every listing page, as a distant server takes its time.
    std::chrono::milliseconds page_delay{0};
    // Called on the server's thread before a request is answered, with the
    // request's host and target; tests use it to hold a request in flight.
    std::function<void(const std::string& host, const std::string& target)> before_answer;
};

// A stand-in for the trial service on 127.0.0.1, answering for all of its
// hosts by the Host header: list, login, vip (platinum), brand, detail.
class DemoService {
public:
    explicit DemoService(DemoOptions options = {});
    ~DemoService();
    DemoService(const DemoService&) = delete;
    DemoService& operator=(const DemoService&) = delete;

    // Binds 127.0.0.1:`port` (0 for any free port) and serves on a thread of
    // its own. False when the port cannot be bound.
    bool start(int port);
    int port() const { return port_; }
    void stop();

    // "HOST TARGET" of every request served so far, in arrival order.
    std::vector<std::string> requests() const;
    // The account id of a session cookie value the service issued; 0 if none.
    int session_account(const std::string& session_id) const;
    // The cache key that a trial's page gives to a visitor with this session
    // cookie value (empty: no session). Only the key of a signed-in session
    // is accepted when applying.
    static std::string cache_key(int trial_id, const std::string& session_id);

private:
    void install_routes();
    void install_login_route();
    void install_trial_routes();
    void install_apply_route();

    DemoOptions options_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> listening_ended_ = false;
    int port_ = 0;
    mutable std::mutex log_mutex_;
    std::vector<std::string> log_;
    mutable std::mutex session_mutex_;
    std::map<std::string, int> sessions_;
    int sessions_issued_ = 0;
};

}  // namespace trialdesk::demo
