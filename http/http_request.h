#pragma once

#include <cstdint>

#include "http/cookie_jar.h"
#include "http/request_failure.h"
#include "text/gbk_text.h"

namespace trialdesk {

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
    RequestFailure* failure = nullptr;       // out: why no whole response arrived; none when one did
};

// One blocking HTTP/1.1 exchange with a fresh handle: completes the header
// block with its default lines, sends the request, follows redirects unless
// told not to, captures the cookies that the response sets and, in jar mode,
// sends the jar's cookies and merges the new ones into it. Gives the body;
// empty when the request failed or the body was empty. Never throws.
ByteBuffer http_request(const GbkText& url, const HttpRequestOptions& options = {});

// The host of a URL in lower case, with its ":" port when `keep_port`.
GbkText url_host(const GbkText& url, bool keep_port = false);
// The port of a URL: the one it names, else 443 for https and 80 otherwise.
std::int32_t url_port(const GbkText& url);
// The path and query of a URL, beginning with "/".
GbkText url_path(const GbkText& url);

// The agent every request names unless its header block names another.
GbkText default_agent();

}  // namespace trialdesk
