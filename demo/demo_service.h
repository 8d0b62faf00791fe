#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "demo/catalogue.h"
#include "demo/router.h"

namespace trialdesk::demo {

class LoopbackServer;

struct DemoOptions {
    CatalogueShape shape;
    // Added to every listing page, as a distant server takes its time.
    std::chrono::milliseconds page_delay{0};
    // Called on the thread that answers a request, before it does, with the
    // request's host and target; tests use it to hold a request in flight.
    // Other requests are served meanwhile.
    std::function<void(const std::string& host, const std::string& target)> before_answer;
    // How long a client may take to send one request whole; a connection
    // that takes longer is closed unanswered.
    std::chrono::milliseconds request_time{10000};
};

// A stand-in for the trial service on 127.0.0.1, answering for all of its
// hosts by the Host header: list, login, vip (platinum), brand, detail.
class DemoService {
public:
    explicit DemoService(DemoOptions options = {});
    ~DemoService();
    DemoService(const DemoService&) = delete;
    DemoService& operator=(const DemoService&) = delete;

    // Binds 127.0.0.1:`port` (0 for any free port) and serves on threads of
    // its own. False when the port cannot be bound.
    bool start(int port);
    int port() const { return port_; }
    // Stops listening and ends every connection at once, also those of
    // requests still held in before_answer; returns once every before_answer
    // under way has returned.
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
    Response answer(Request& request);
    void install_routes();
    void install_login_route();
    void install_trial_routes();
    void install_apply_route();

    DemoOptions options_;
    Router router_;
    std::unique_ptr<LoopbackServer> server_;
    int port_ = 0;
    mutable std::mutex log_mutex_;
    std::vector<std::string> log_;
    mutable std::mutex session_mutex_;
    std::map<std::string, int> sessions_;
    int sessions_issued_ = 0;
};

}  // namespace trialdesk::demo
