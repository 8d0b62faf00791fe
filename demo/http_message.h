#pragma once

#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trialdesk::demo {

using HeaderLines = std::vector<std::pair<std::string, std::string>>;

// A request as the demo's routes see it.
struct Request {
    std::string method;
    std::string target;  // as it arrived, without a fragment
    std::string path;    // the target up to its "?", percent-decoded ("+" stays)
    HeaderLines headers;  // name as sent, value percent-decoded; lines without a value left out
    // The query's fields, then those of an application/x-www-form-urlencoded
    // body, each percent-decoded with "+" as a blank.
    HeaderLines params;
    std::string body;
    std::smatch matches;  // the route's pattern over `path`

    // The first value of the header `name` (any case); empty without one.
    std::string header_value(std::string_view name) const;
    // The first value of the field `name`; empty without one.
    std::string param_value(std::string_view name) const;
};

struct Response {
    int status = -1;  // -1: 200 once a route has taken the request
    std::string content_type;
    std::string body;
    HeaderLines headers;  // further lines (Set-Cookie), in the order given

    void set_content(std::string content, std::string type) {
        body = std::move(content);
        content_type = std::move(type);
    }
};

// The bytes of an answer: HTTP/1.1, the header lines sorted by name (any
// case; lines of one name in the order given) with Connection: close and the
// Content-Length, then the body (none for a HEAD request).
std::string answer_bytes(const Response& response, bool head_request);

// An answer of this status alone, with no body.
std::string status_answer_bytes(int status);

}  // namespace trialdesk::demo
