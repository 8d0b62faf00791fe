/*
 * Decides what carries over when a redirect is followed: whether two places match, which verb the
 * next request uses, and which header lines may go to the new place. lines_for_place drops Host,
 * Cookie and Authorization lines through same_host and same_place.
 */
#include "http/redirect_rules.h"

#include <algorithm>

#include "http/protocol_text.h"

namespace trialdesk {

namespace {

bool same_host(const std::string& a, const std::string& b) {
    // Four-iterator std::equal also requires equal lengths, so "Example.com" matches "example.com"
    // but not "example.com.".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

}  // namespace

bool same_place(const Place& a, const Place& b) {
    // An empty host on the left makes no place equal, not even another empty one.
    return !a.host.empty() && same_host(a.host, b.host) && a.port == b.port && same_host(a.scheme, b.scheme);
}

Verb verb_after_redirect(Verb verb, long status) {
    switch (status) {
        case 301:
        case 302: return verb == Verb::post ? Verb::get : verb;
        case 303: return verb == Verb::head ? Verb::head : Verb::get;
        default: return verb;
    }
}

std::vector<std::string> lines_for_place(const std::vector<std::string>& lines, const Place& first,
                                         const Place& to) {
    const bool host_kept = same_host(first.host, to.host);
    const bool credentials_kept = same_place(first, to);
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        if (!host_kept && is_header_named(line, "Host")) continue;
        if (!credentials_kept && (is_header_named(line, "Cookie") || is_header_named(line, "Authorization"))) {
            continue;
        }
        kept.push_back(line);
    }
    return kept;
}

}  // namespace trialdesk
