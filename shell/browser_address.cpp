#include "shell/browser_address.h"

#include <string_view>

namespace trialdesk {

namespace {

bool is_alpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_hex(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// RFC 3986's unreserved, gen-delims and sub-delims: what a URI may hold
// outside a percent escape. No blank, quote, backslash, "<", ">", "^", "`",
// "{", "|", "}", control byte or byte above 0x7F.
bool is_uri_character(char c) {
    return is_alpha(c) || is_digit(c) || std::string_view("-._~:/?#[]@!$&'()*+,;=").find(c) != std::string_view::npos;
}

// Strips `prefix` from the front of `text` regardless of ASCII case.
bool take_prefix(std::string_view& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    text.remove_prefix(prefix.size());
    return true;
}

bool is_host(std::string_view host) {
    if (host.empty()) return false;
    if (host.front() == '[') {
        // An IPv6 literal: hexadecimal digits, colons and dots (an embedded
        // IPv4 address) between the brackets.
        if (host.size() < 3 || host.back() != ']') return false;
        for (const char c : host.substr(1, host.size() - 2))
            if (!is_hex(c) && c != ':' && c != '.') return false;
        return true;
    }
    if (host.front() == '-' || host.front() == '.') return false;
    for (const char c : host)
        if (!is_alpha(c) && !is_digit(c) && c != '-' && c != '.') return false;
    return true;
}

bool is_port(std::string_view port) {
    if (port.empty() || port.size() > 5) return false;
    unsigned value = 0;
    for (const char c : port) {
        if (!is_digit(c)) return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value > 0 && value <= 65535;
}

bool is_authority(std::string_view authority) {
    // The port's colon is the last one after an IPv6 literal's bracket.
    const std::size_t bracket = authority.rfind(']');
    const std::size_t colon = authority.rfind(':');
    if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket))
        return is_host(authority.substr(0, colon)) && is_port(authority.substr(colon + 1));
    return is_host(authority);
}

}  // namespace

bool is_openable_web_address(const GbkText& url) {
    std::string_view rest = url.view();
    if (!take_prefix(rest, "http://") && !take_prefix(rest, "https://")) return false;
    const std::size_t authority_end = rest.find_first_of("/?#");
    if (!is_authority(rest.substr(0, authority_end))) return false;
    rest.remove_prefix(authority_end == std::string_view::npos ? rest.size() : authority_end);
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%') {
            if (i + 2 >= rest.size() || !is_hex(rest[i + 1]) || !is_hex(rest[i + 2])) return false;
            i += 2;
        } else if (!is_uri_character(rest[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace trialdesk
