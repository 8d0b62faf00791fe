#pragma once

#include <string>
#include <vector>

namespace trialdesk {

enum class Verb { get, post, head };

// Where a request goes, as libcurl compares places when it follows a
// redirect: scheme, host name (any letter case) and port.
struct Place {
    std::string scheme;
    std::string host;
    std::string port;
};

// Whether both are one place: the same scheme and host name (any letter
// case) and the same port. Empty places (a URL the HTTP library cannot
// read) never are.
bool same_place(const Place& a, const Place& b);

// The verb of the request that follows a redirect with `status`, as
// libcurl and browsers have it: 301 and 302 turn a POST into a GET, 303
// turns anything but HEAD into a GET, every other status keeps the verb
// (and a POST its body).
Verb verb_after_redirect(Verb verb, long status);

// The header lines that go with a request to `to`, when the first request
// went to `first`: a Host line only to the same host name; Cookie and
// Authorization lines only to the same scheme, host and port. These are
// the rules libcurl applies to the lines of its header list when it
// follows a redirect itself (CURLOPT_FOLLOWLOCATION,
// CURLOPT_UNRESTRICTED_AUTH), so a session's cookies never reach another
// place.
std::vector<std::string> lines_for_place(const std::vector<std::string>& lines, const Place& first,
                                         const Place& to);

}  // namespace trialdesk
