#pragma once

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "demo/http_message.h"

namespace trialdesk::demo {

// The demo's routes: a pattern over the decoded path and a handler, for GET
// (which HEAD shares) and POST.
class Router {
public:
    using Handler = std::function<void(const Request&, Response&)>;

    void get(const std::string& pattern, Handler handler);
    void post(const std::string& pattern, Handler handler);

    // The answer of the first route of the request's method whose pattern
    // matches the whole path; 404 when none does, 400 for CONNECT, TRACE and
    // PRI. Routes may be asked from several threads at once.
    Response answer(Request& request) const;

private:
    struct Route {
        std::regex pattern;
        Handler handler;
    };
    std::vector<Route> get_routes_;
    std::vector<Route> post_routes_;
};

}  // namespace trialdesk::demo
