#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "http/http_request.h"

namespace trialdesk {

// The bytes a request should arrive as: the request line, the header lines
// in order, each ended by CR LF, the blank line and the body.
inline std::string request_bytes(std::string_view request_line, const std::vector<std::string>& lines,
                                 std::string_view body = {}) {
    std::string out(request_line);
    out += "\r\n";
    for (const std::string& line : lines) out += line + "\r\n";
    out += "\r\n";
    out += body;
    return out;
}

inline std::string agent_line() {
    return "User-Agent: " + default_agent().bytes();
}

// The lines that complete an empty header block.
inline std::vector<std::string> default_lines(std::string_view url) {
    return {"Accept: */*", "Referer: " + std::string(url), "Accept-Language: zh-cn",
            "Content-Type: application/x-www-form-urlencoded"};
}

inline std::vector<std::string> operator+(std::vector<std::string> left, const std::vector<std::string>& right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

}  // namespace trialdesk
