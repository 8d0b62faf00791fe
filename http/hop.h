#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "http/http_request.h"
#include "http/redirect_rules.h"
#include "http/request_failure.h"
#include "http/response_body.h"
#include "http/response_headers.h"

namespace trialdesk {

// One request of an exchange, the caller's or one that follows a redirect,
// over the platform's HTTP library: libcurl on Linux (curl_hop.cpp), WinHTTP
// on Windows (winhttp_hop.cpp). Each hop has handles of its own, closed
// when it is done; no connection outlives it.

struct Hop {
    std::string url;     // absolute: scheme, host, port, then path and query as the request line carries them
    std::string target;  // the request line's target exactly; empty: the one the URL gives
    Verb verb = Verb::get;
};

// What every hop of one exchange shares.
struct HopSetup {
    std::string proxy;  // "host:port"; empty for a direct connection
    std::string body;   // sent by a POST
};

// What the answer of one hop brought.
struct HopAnswer {
    ResponseBody body{kMaxBodyBytes};
    ResponseHeaderBlock headers;
};

enum class TransferEnd {
    answered,   // a whole response arrived, whatever its status code
    broken,     // resolve, connect or TLS failed, the connection broke or stalled, or time ran out
    abandoned,  // the program is closing (abandon_requests)
};

struct HopEnd {
    TransferEnd end = TransferEnd::broken;
    RequestFailure failure = RequestFailure::other;  // why no answer came; none when one did
    long status = 0;
    // Where a redirect (a 3xx answer with a Location line) points, as an
    // absolute URL.
    std::optional<std::string> redirect;
};

// The library's handles for one hop; each backend defines its own.
struct HopHandles;
struct HopHandlesDeleter {
    void operator()(HopHandles* handles) const noexcept;
};
using PreparedHop = std::unique_ptr<HopHandles, HopHandlesDeleter>;

// Handles for the hop with every setting but its header lines, its answer
// to go into `answer`; empty when the library refuses one (nothing is sent).
PreparedHop prepare_hop(const Hop& hop, const HopSetup& setup, HopAnswer& answer);

// Sends the prepared request with these header lines (the agent's first,
// then the block's in order; a Host line among them takes the place of the
// library's own, the rest go out in this order) and reads its answer until
// it ends, `deadline` passes (timed out) or requests are abandoned. An https
// URL through a proxy goes through a tunnel, an http one in absolute form.
HopEnd send_hop(HopHandles& handles, const std::vector<std::string>& lines,
                std::chrono::steady_clock::time_point deadline);

// Whether the library takes the text as a URL, http being the scheme when
// it names none. It never takes one that holds a control byte or a blank,
// so a URL holding a line break can add no line to the request.
bool accepts_url(const std::string& url);

// The place of an absolute URL as the library reads it; all empty when it
// cannot.
Place place_of(const std::string& url);

}  // namespace trialdesk
