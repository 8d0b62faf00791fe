/*
 * Keeps two ordered lists of regex routes, one for GET (which HEAD shares) and one for POST.
 * Registration appends, so an earlier route wins over a later one that also matches.
 */
#include "demo/router.h"

namespace trialdesk::demo {

void Router::get(const std::string& pattern, Handler handler) {
    get_routes_.push_back({std::regex(pattern), std::move(handler)});
}

void Router::post(const std::string& pattern, Handler handler) {
    post_routes_.push_back({std::regex(pattern), std::move(handler)});
}

Response Router::answer(Request& request) const {
    Response response;
    const std::vector<Route>* routes = nullptr;
    if (request.method == "GET" || request.method == "HEAD") {
        routes = &get_routes_;
    } else if (request.method == "POST") {
        routes = &post_routes_;
    } else if (request.method == "CONNECT" || request.method == "TRACE" || request.method == "PRI") {
        response.status = 400;
        return response;
    }
    // Any method other than the six named leaves routes null and ends in 404.
    if (routes) {
        for (const Route& route : *routes) {
            // regex_match stores the captures in request.matches, where handlers read them, which
            // is why request isn't const.
            if (!std::regex_match(request.path, request.matches, route.pattern)) continue;
            route.handler(request, response);
            if (response.status < 0) response.status = 200;
            return response;
        }
    }
    response.status = 404;
    return response;
}

}  // namespace trialdesk::demo
