/*
 * Looks up request fields and writes answers out as HTTP/1.1 bytes; header names are compared and
 * ordered regardless of case through the ASCII helpers below.
 */
#include "demo/http_message.h"

#include <algorithm>

namespace trialdesk::demo {

namespace {

// ASCII letters only; other bytes, UTF-8 ones among them, stay as they are.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lower(x) == lower(y);
           });
}

bool name_before(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return lower(x) < lower(y); });
}

const char* reason(int status) {
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    // An unlisted status gets an empty reason, leaving a status line such as "HTTP/1.1 302 " with
    // a trailing blank.
    default: return "";
    }
}

}  // namespace

std::string Request::header_value(std::string_view name) const {
    for (const auto& [line_name, value] : headers)
        if (same_name(line_name, name)) return value;
    return {};
}

std::string Request::param_value(std::string_view name) const {
    // Unlike header names, field names match only in exact case.
    for (const auto& [field, value] : params)
        if (field == name) return value;
    return {};
}

std::string answer_bytes(const Response& response, bool head_request) {
    HeaderLines lines;
    if (head_request) lines.emplace_back("Accept-Ranges", "bytes");
    lines.emplace_back("Connection", "close");
    // For HEAD the length is still that of the body, which is then left out below.
    lines.emplace_back("Content-Length", std::to_string(response.body.size()));
    if (!response.content_type.empty()) {
        lines.emplace_back("Content-Type", response.content_type);
    } else if (!response.body.empty()) {
        lines.emplace_back("Content-Type", "text/plain");
    }
    lines.insert(lines.end(), response.headers.begin(), response.headers.end());
    // Stable, so lines of one name keep the given order; e.g. Connection sorts before
    // Content-Length, as "n" comes before "t".
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return name_before(a.first, b.first); });

    // Any negative status, the default -1 among them, goes out as 200.
    const int status = response.status < 0 ? 200 : response.status;
    std::string bytes = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) + "\r\n";
    for (const auto& [name, value] : lines) bytes += name + ": " + value + "\r\n";
    bytes += "\r\n";
    if (!head_request) bytes += response.body;
    return bytes;
}

std::string status_answer_bytes(int status) {
    // With an empty body and no type, the answer carries Content-Length: 0 and no Content-Type.
    return answer_bytes(Response{.status = status}, false);
}

}  // namespace trialdesk::demo
