#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "http/cookie_jar.h"
#include "http/request_failure.h"
#include "text/gbk_text.h"

namespace trialdesk {

// The longest that one request may take, from its start to its last byte,
// redirects included. A request made on the UI thread (the login, the detail
// panel) holds the window for that long at most; a worker's holds up only
// its own run.
inline constexpr std::chrono::milliseconds kUiThreadTimeLimit{20000};
inline constexpr std::chrono::milliseconds kWorkerTimeLimit{120000};

// The most bytes of one response's body that a request keeps. The pages,
// answers and pictures of the trial service are tens of kilobytes; 16 MiB
// leaves room for any real one while bounding what a hostile server can
// make the program hold (on loopback a server fills it in half a second,
// and would fill gigabytes within the time limits). A body that goes past
// it ends the transfer there, as a failure (too large) that keeps the
// first 16 MiB.
inline constexpr std::size_t kMaxBodyBytes = std::size_t{16} * 1024 * 1024;

enum class HttpMethod : std::int32_t { get = 0, post = 1, head = 2 };  // any other value is a GET

// The optional arguments of http_request, in the routine's order. An
// argument left at its default acts as not given; only `cookies` tells
// "given" (jar mode, even with an empty jar) from "not given" (nullptr).
struct HttpRequestOptions {
    HttpMethod method = HttpMethod::get;
    GbkText post_text;                       // body as text
    SessionCookieJar* cookies = nullptr;     // jar mode when set
    GbkText* new_cookies = nullptr;          // out: name=value items the response set
    GbkText headers;                         // extra lines joined by CR LF, none after the last
    GbkText* response_headers = nullptr;     // out: raw header block of the final response
    bool no_redirect = false;
    ByteBuffer post_bytes;                   // body as bytes; wins over post_text when not empty
    GbkText proxy;                           // "host:port"; empty for a direct connection
    // The ceiling of the whole request (the wait for the jar's guard, the
    // connect, the transfer, redirects); when it is reached the request
    // ends as a broken exchange with the body read so far. Zero or less
    // sends nothing.
    std::chrono::milliseconds time_limit = kWorkerTimeLimit;
    // out: why no whole response arrived (a time limit reached counts as
    // timed out, a body past kMaxBodyBytes as too large, a jar that another
    // request held all the time as jar busy); none when one did.
    RequestFailure* failure = nullptr;
};

// One blocking HTTP/1.1 exchange with a fresh handle: completes the header
// block with its default lines, sends the request with the URL's path and
// query as they are, follows redirects unless told not to, captures the
// cookies that the response sets and, in jar mode, sends the jar's cookies
// and merges the new ones into it. Gives the body; empty when the request
// failed or the body was empty. Never throws.
//
// In jar mode one request at a time holds the jar, from reading it for the
// Cookie line until its merge is stored; a request waits for it within its
// own time limit, and when it does not come free in time sends nothing,
// leaves the jar alone, gives an empty body and writes neither
// new_cookies nor response_headers. Only the final response of the scheme,
// host and port of the first request can set cookies: an answer from
// another place after a redirect gives empty new_cookies (its raw header
// block is still given), so the jar never holds another place's cookie.
ByteBuffer http_request(const GbkText& url, const HttpRequestOptions& options = {});

// The program is closing: every request in flight ends at once, and every
// later one at its start, whatever its server does, as a broken exchange
// that gives an empty body (in jar mode the merge still runs, with no fresh
// cookie). For the window's close, after the runs were asked to stop; a
// user's stop of one run leaves its request alone. Safe from any thread.
void abandon_requests();
// Lets requests go out again after abandon_requests(): a new window in the
// same process (tests make many, one after another) calls it first.
void allow_requests();

// The host of a URL in lower case, with its ":" port when `keep_port`.
GbkText url_host(const GbkText& url, bool keep_port = false);
// The port of a URL: the one it names, else 443 for https and 80 otherwise.
std::int32_t url_port(const GbkText& url);
// The path and query of a URL, beginning with "/".
GbkText url_path(const GbkText& url);

// The agent every request names unless its header block names another.
GbkText default_agent();

}  // namespace trialdesk
