// The trial hosts of the demo service (vip, brand, detail): trial pages,
// statistics, pictures, and the apply endpoint on the vip host.
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "demo/demo_service.h"
#include "demo/host_names.h"
#include "demo/pictures.h"
#include "demo/trial_page.h"

namespace trialdesk::demo {

namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kJson = "application/json; charset=utf-8";
constexpr const char* kScript = "application/javascript; charset=utf-8";

bool is_trial_host(const std::string& label) {
    return label == "vip" || label == "brand" || label == "detail";
}

std::optional<Trial> trial_of(const std::string& digits) {
    int id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return find_trial(id);
}

// The value of the sid cookie in a Cookie header, empty without one.
std::string session_of(const Request& request) {
    const std::string cookies = "; " + request.header_value("Cookie");
    const auto at = cookies.find("; sid=");
    if (at == std::string::npos) return {};
    const auto start = at + 6;
    return cookies.substr(start, cookies.find(';', start) - start);
}

// A JSONP callback name as jQuery makes them; anything else gets plain JSON.
bool is_callback_name(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$' && c != '.') return false;
    return true;
}

void not_found(Response& response) {
    response.status = 404;
    response.set_content("<html><body><h1>404</h1><p>页面不存在</p></body></html>", kHtml);
}

}  // namespace

std::string DemoService::cache_key(int trial_id, const std::string& session_id) {
    // FNV-1a over the trial and the session: a key of one session is no
    // key of another.
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : "trialdesk-demo|" + std::to_string(trial_id) + "|" + session_id) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

void DemoService::install_trial_routes() {
    // A trial's page, on the host its kind names.
    router_.get(R"(/(\d+)\.html)", [](const Request& request, Response& response) {
        const auto [label, suffix] = split_host(request.header_value("Host"));
        const auto trial = trial_of(request.matches[1]);
        if (!trial || label != trial_host_label(trial->kind)) return not_found(response);
        response.set_content(trial_page_html(*trial, cache_key(trial->id, session_of(request)), suffix), kHtml);
    });

    // Statistics, on any of the trial hosts; an unknown trial has none.
    router_.get(R"(/data/(\d*)/)", [](const Request& request, Response& response) {
        const auto trial = trial_of(request.matches[1]);
        if (!is_trial_host(split_host(request.header_value("Host")).first) || !trial)
            return response.set_content("{\"status\":0,\"data\":null}", kJson);
        response.set_content(statistics_json(*trial), kJson);
    });

    router_.get(R"(/img/(\d+)\.(jpg|gif|bmp))", [](const Request& request, Response& response) {
        const auto trial = trial_of(request.matches[1]);
        if (!is_trial_host(split_host(request.header_value("Host")).first) || !trial)
            return not_found(response);
        const Picture picture = trial_picture(*trial);
        response.set_content(picture.bytes, picture.content_type);
    });
}

// POST /detail/apply/<id>/?callback=NAME on the vip host, form cache_key=KEY.
// Accepted only for a signed-in session presenting the key that the trial's
// page gave to that session, and only for a trial still open. The JSON goes
// back wrapped in the callback, as a JSONP answer.
void DemoService::install_apply_route() {
    router_.post(R"(/detail/apply/(\d*)/)", [this](const Request& request, Response& response) {
        if (split_host(request.header_value("Host")).first != "vip") return not_found(response);
        const auto trial = trial_of(request.matches[1]);
        const std::string session = session_of(request);
        const std::string body = request.body;
        const std::string key = body.starts_with("cache_key=") ? body.substr(10) : std::string();

        std::string answer;
        if (!trial) {
            answer = R"({"success":false,"msg":"商品不存在"})";
        } else if (session.empty() || session_account(session) == 0) {
            answer = R"({"success":false,"msg":"请先登录"})";
        } else if (key.empty() || key != cache_key(trial->id, session)) {
            answer = R"({"success":false,"msg":"页面已过期，请刷新后再试"})";
        } else if (trial->closed) {
            answer = R"({"success":false,"msg":"试用已结束"})";
        } else {
            answer = R"({"success":true,"msg":"申请成功，请等待审核"})";
        }
        const std::string callback = request.param_value("callback");
        response.set_content(!is_callback_name(callback) ? answer : callback + "(" + answer + ");", kScript);
    });
}

}  // namespace trialdesk::demo
