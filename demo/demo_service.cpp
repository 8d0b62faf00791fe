/*
 * Serves the demo site: the constructor fills a Router with the listing and login routes and gives
 * a LoopbackServer two callbacks, one logging each arriving request's host and target, one passing
 * the request through before_answer to the router. The request log and the session table are used
 * from the server's answering threads, so each sits behind its own mutex. A successful sign-in
 * maps a new session id to the account id, which session_account later looks up.
 */
#include "demo/demo_service.h"

#include <charconv>
#include <thread>

#include "demo/accounts.h"
#include "demo/host_names.h"
#include "demo/listing_page.h"
#include "demo/loopback_server.h"

namespace trialdesk::demo {

namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kJson = "application/json; charset=utf-8";

}  // namespace


DemoService::DemoService(DemoOptions options) : options_(std::move(options)) {
    // Routes go in before the server exists, so no request can reach an empty router.
    install_routes();
    RequestHandlers handlers{
        .arrived =
            [this](const Request& request) {
                std::lock_guard lock(log_mutex_);
                log_.push_back(request.header_value("Host") + " " + request.target);
            },
        .answer = [this](Request& request) { return answer(request); },
    };
    server_ = std::make_unique<LoopbackServer>(std::move(handlers), options_.request_time);
}

DemoService::~DemoService() {
    stop();
}

bool DemoService::start(int port) {
    if (!server_->start(port)) return false;
    // Read back from the server, so after start(0) port() gives the port actually bound.
    port_ = server_->port();
    return true;
}

void DemoService::stop() {
    server_->stop();
}

Response DemoService::answer(Request& request) {
    if (options_.before_answer) options_.before_answer(request.header_value("Host"), request.target);
    return router_.answer(request);
}

int DemoService::session_account(const std::string& session_id) const {
    std::lock_guard lock(session_mutex_);
    auto it = sessions_.find(session_id);
    return it == sessions_.end() ? 0 : it->second;
}

std::vector<std::string> DemoService::requests() const {
    std::lock_guard lock(log_mutex_);
    // A copy taken under the lock, so callers can read it while requests keep arriving.
    return log_;
}

void DemoService::install_routes() {
    router_.get(R"(/list-(\d+)\.html)", [this](const Request& request, Response& response) {
        const auto [label, suffix] = split_host(request.header_value("Host"));
        // The path alone does not pick the route: the same target on any other host, such as
        // login, gets a 404.
        if (label != "list") {
            response.status = 404;
            return;
        }
        const ListingKey key{request.param_value("type"), request.param_value("posfree"),
                             request.param_value("try_order"), request.param_value("cate"),
                             request.param_value("sort")};
        if (options_.page_delay.count() > 0) std::this_thread::sleep_for(options_.page_delay);
        int page = 0;
        const std::string digits = request.matches[1];
        // The pattern lets only digits through; a number too large for int leaves page at 0.
        std::from_chars(digits.data(), digits.data() + digits.size(), page);
        response.set_content(listing_page_html(key, page, options_.shape, suffix), kHtml);
    });
    install_login_route();
    install_trial_routes();
    install_apply_route();
}

// POST /check/ on the login host. A signed-in answer carries the success
// marker and sets the session's cookies in the spellings real servers use:
// one header name in small letters, one cookie cleared with "deleted".
void DemoService::install_login_route() {
    router_.post("/check/", [this](const Request& request, Response& response) {
        if (split_host(request.header_value("Host")).first != "login") {
            response.status = 404;
            return;
        }
        const auto form = decode_form(request.body);
        auto field = [&form](const char* name) {
            auto it = form.find(name);
            return it == form.end() ? std::string() : it->second;
        };
        const Account* account = nullptr;
        switch (check_sign_in(field("username"), field("password"), &account)) {
        case SignIn::accepted: {
            std::string session = "S";  // appended, not "S" + ...: GCC 12 warns falsely there
            {
                std::lock_guard lock(session_mutex_);
                // The counter and the table change together under the lock: the first sign-in gets
                // "S1001", the second "S1002".
                session += std::to_string(1000 + ++sessions_issued_);
                // check_sign_in sets account whenever it accepts, so it is not null here.
                sessions_[session] = account->id;
            }
            const std::string id = std::to_string(account->id);
            response.headers.emplace_back("Set-Cookie", "sid=" + session + "; path=/; HttpOnly");
            // answer_bytes sorts header names regardless of case and keeps the given order within
            // one name, so these four cookie lines go out in this order.
            response.headers.emplace_back("set-cookie", "uid=" + id + "; Path=/");
            response.headers.emplace_back("Set-Cookie", "remember=deleted; expires=Thu, 01-Jan-1970 00:00:01 GMT; path=/");
            response.headers.emplace_back("Set-Cookie", "acct" + id + "=1");
            response.set_content("{\"success\":true,\"msg\":\"登录成功\",\"uid\":" + id + "}", kJson);
            return;
        }
        case SignIn::wrong_password:
            response.set_content("{\"success\":false,\"code\":\"WRONG_PASSWORD\",\"msg\":\"密码错误\"}", kJson);
            return;
        case SignIn::unknown_account:
            // An unknown name leaves the switch for the answer below it.
            break;
        }
        response.set_content("{\"success\":false,\"code\":\"NO_SUCH_USER\",\"msg\":\"账号不存在\"}", kJson);
    });
}

}  // namespace trialdesk::demo
