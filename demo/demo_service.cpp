#include "demo/demo_service.h"

#include <httplib.h>

#include "demo/listing_page.h"

namespace trialdesk::demo {

namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";

// "list.trialdesk.localhost:47380" gives "list" and ".trialdesk.localhost:47380".
std::pair<std::string, std::string> split_host(const std::string& host) {
    const auto dot = host.find('.');
    if (dot == std::string::npos) return {host, ""};
    return {host.substr(0, dot), host.substr(dot)};
}

}  // namespace

DemoService::DemoService(DemoOptions options)
    : options_(std::move(options)), server_(std::make_unique<httplib::Server>()) {
    install_routes();
}

DemoService::~DemoService() {
    stop();
}

bool DemoService::start(int port) {
    if (port == 0) {
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
    } else {
        if (!server_->bind_to_port("127.0.0.1", port)) return false;
        port_ = port;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    return true;
}

void DemoService::stop() {
    if (!thread_.joinable()) return;
    server_->stop();
    thread_.join();
}

std::vector<std::string> DemoService::requests() const {
    std::lock_guard lock(log_mutex_);
    return log_;
}

void DemoService::install_routes() {
    server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        const std::string host = request.get_header_value("Host");
        {
            std::lock_guard lock(log_mutex_);
            log_.push_back(host + " " + request.target);
        }
        if (options_.before_answer) options_.before_answer(host, request.target);
        return httplib::Server::HandlerResponse::Unhandled;
    });

    server_->Get(R"(/list-(\d+)\.html)", [this](const httplib::Request& request, httplib::Response& response) {
        const auto [label, suffix] = split_host(request.get_header_value("Host"));
        if (label != "list") {
            response.status = 404;
            return;
        }
        const ListingKey key{request.get_param_value("type"), request.get_param_value("posfree"),
                             request.get_param_value("try_order"), request.get_param_value("cate"),
                             request.get_param_value("sort")};
        if (options_.page_delay.count() > 0) std::this_thread::sleep_for(options_.page_delay);
        response.set_content(listing_page_html(key, std::stoi(request.matches[1]), options_.shape, suffix), kHtml);
    });
}

}  // namespace trialdesk::demo
