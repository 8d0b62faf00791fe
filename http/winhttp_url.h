#pragma once

#include <windows.h>
#include <winhttp.h>

#include <optional>
#include <string>
#include <string_view>

namespace trialdesk {

// An absolute http or https URL as WinHTTP reads it (WinHttpCrackUrl).
struct WinHttpUrl {
    bool secure = false;
    std::string host;
    INTERNET_PORT port = 0;
    std::string target;  // path and query as they stand, without a fragment; "/" for none
};

// Nothing for a URL WinHTTP cannot read, or of another scheme.
std::optional<WinHttpUrl> read_url(const std::string& url);

// The value of the request's own Host line: the host, and the port unless
// it is the scheme's own.
std::string host_value(const WinHttpUrl& url);

// Names ending in ".localhost" (and "localhost" itself) stand for the
// loopback address. Neither Windows' resolver nor Wine's knows this, so a
// request to such a name connects to 127.0.0.1 and still names the host in
// its Host line, as libcurl does on Linux.
bool is_loopback_name(std::string_view host);

// Where a Location line points, read against the URL of the request it
// answers (RFC 3986, 5.2): a URL with a scheme as it stands; "//host…" with
// the request's scheme; "/path" on the request's host; "?query" on its
// path; anything else beside the last "/" of its path. Dot segments stay,
// as the request line carries them.
std::string resolve_location(const std::string& base, const std::string& location);

}  // namespace trialdesk
