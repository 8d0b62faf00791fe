#include "http/http_request.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "http/curl_handle.h"
#include "http/curl_result.h"
#include "http/redirect_rules.h"
#include "http/request_headers.h"
#include "http/response_body.h"
#include "http/response_headers.h"
#include "http/transfer.h"

namespace trialdesk {

namespace {

// A connect that takes a minute and a receive that stalls for half a minute
// end the exchange early; the caller's time limit bounds the whole of it.
// libcurl's own defaults are a 300 s connect time-out and no limit at all
// once connected (CURLOPT_CONNECTTIMEOUT, CURLOPT_TIMEOUT).
constexpr long kConnectTimeoutSeconds = 60;
constexpr long kLowSpeedLimitBytes = 1;
constexpr long kLowSpeedTimeSeconds = 30;
// The redirects that one request follows at most: a redirect loop ends.
constexpr int kMaxRedirects = 30;

bool is_secure(const GbkText& url) {
    std::string scheme = url.bytes().substr(0, 5);
    for (char& c : scheme) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return scheme == "https";
}

// Whether libcurl's URL parser takes the text, http being the scheme when
// it names none. It refuses control bytes and blanks, so a URL holding a
// line break can never add lines to the request line or the Referer line.
bool curl_accepts_url(const std::string& url) {
    const CurlUrl parsed(curl_url());
    if (!parsed) return false;
    return setup_succeeded(curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_DEFAULT_SCHEME));
}

// The place the request goes to: the host, port and path that url_host,
// url_port and url_path find, so a URL without a scheme is http.
std::string request_url(const GbkText& url) {
    return std::string(is_secure(url) ? "https://" : "http://") + url_host(url).bytes() + ":" +
           std::to_string(url_port(url)) + url_path(url).bytes();
}

// The target of the request line: the path and query exactly as url_path
// gives them, without a fragment; through a proxy that is no tunnel (an
// http URL), the scheme and host go in front (absolute form). From the URL
// alone, libcurl would remove dot segments and percent-encode the bytes of
// the path (not those of the query) on its own.
std::string request_line_target(const GbkText& url, bool through_proxy) {
    std::string path = url_path(url).bytes();
    path.resize(std::min(path.size(), path.find('#')));
    if (through_proxy && !is_secure(url)) return "http://" + url_host(url, true).bytes() + path;
    return path;
}

Verb verb_of(HttpMethod method) {
    switch (method) {
        case HttpMethod::post: return Verb::post;
        case HttpMethod::head: return Verb::head;
        case HttpMethod::get: break;
    }
    return Verb::get;  // any other value, too
}

struct Exchange {
    ResponseBody body{kMaxBodyBytes};
    ResponseHeaderBlock headers;
};

// libcurl calls these from C code: nothing may throw through them. A failure to
// store, or a body past its cap, makes them report fewer bytes than given,
// which ends the transfer at once (CURLE_WRITE_ERROR).
std::size_t store_body(char* data, std::size_t size, std::size_t count, void* exchange) {
    const std::size_t length = size * count;
    try {
        return static_cast<Exchange*>(exchange)->body.append(std::string_view(data, length)) ? length : 0;
    } catch (...) {
        return 0;
    }
}

std::size_t store_header(char* data, std::size_t size, std::size_t count, void* exchange) {
    const std::size_t length = size * count;
    try {
        static_cast<Exchange*>(exchange)->headers.add_line(std::string_view(data, length));
        return length;
    } catch (...) {
        return 0;
    }
}

// One request of an exchange: the caller's, or one that follows a redirect.
struct Hop {
    std::string url;
    std::string target;  // the request line's target; empty: libcurl's own from the URL
    Verb verb = Verb::get;
};

// What every request of one exchange shares.
struct Setup {
    std::string proxy;
    std::string body;  // sent by a POST
};

template <typename Value>
bool set(CURL* handle, CURLoption option, Value value) {
    return setup_succeeded(curl_easy_setopt(handle, option, value));
}

// A fresh handle with every option of the request but its header lines;
// empty when libcurl refuses one.
CurlEasy prepare_handle(const Hop& hop, const Setup& setup, Exchange& exchange) {
    CurlEasy handle(curl_easy_init());
    CURL* h = handle.get();
    if (h == nullptr) return {};
    const bool ok =
        set(h, CURLOPT_URL, hop.url.c_str()) && set(h, CURLOPT_PROTOCOLS_STR, "http,https") &&
        set(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)) &&
        // Worker threads call this routine: no signals for resolver time-outs.
        set(h, CURLOPT_NOSIGNAL, 1L) &&
        // An empty proxy text also keeps libcurl from taking one from the
        // environment (http_proxy and the like): the connection is direct.
        // libcurl has no per-scheme proxy text; the proxy serves http and
        // https URLs alike.
        set(h, CURLOPT_PROXY, setup.proxy.c_str()) &&
        // Redirects are followed by the routine, one request at a time: a
        // request target set on the handle would go with every request of
        // a transfer that libcurl follows itself.
        set(h, CURLOPT_FOLLOWLOCATION, 0L) &&
        // No connection outlives its use, not even from one redirect to the next.
        set(h, CURLOPT_FORBID_REUSE, 1L) && set(h, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds) &&
        set(h, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedLimitBytes) &&
        set(h, CURLOPT_LOW_SPEED_TIME, kLowSpeedTimeSeconds) &&
        // A request that ends early (time limit, abandonment) does not wait
        // for a name lookup still under way: libcurl leaves its resolver
        // thread to finish alone (CURLOPT_QUICK_EXIT).
        set(h, CURLOPT_QUICK_EXIT, 1L) && set(h, CURLOPT_WRITEFUNCTION, store_body) &&
        set(h, CURLOPT_WRITEDATA, &exchange) && set(h, CURLOPT_HEADERFUNCTION, store_header) &&
        set(h, CURLOPT_HEADERDATA, &exchange);
    if (!ok) return {};
    if (!hop.target.empty() && !set(h, CURLOPT_REQUEST_TARGET, hop.target.c_str())) return {};

    bool verb_ok = true;
    switch (hop.verb) {
        case Verb::get: verb_ok = set(h, CURLOPT_HTTPGET, 1L); break;
        // HEAD goes out with no body: libcurl's no-body mode sends the verb
        // and reads no body back.
        case Verb::head: verb_ok = set(h, CURLOPT_NOBODY, 1L); break;
        case Verb::post:
            // The body is sent from setup.body, which outlives the transfer;
            // its size is given, so it may hold any bytes.
            verb_ok = set(h, CURLOPT_POST, 1L) &&
                      set(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(setup.body.size())) &&
                      set(h, CURLOPT_POSTFIELDS, setup.body.data());
            break;
    }
    if (!verb_ok) return {};
    return handle;
}

// The header list for libcurl: the request's lines, then empty "Name:"
// entries, which send nothing and only take away what libcurl would add
// unasked (CURLOPT_HTTPHEADER): "Accept: */*" on every request and a form
// Content-Type on a POST, when no line has that very name (the block gets
// its default lines by a search for the text anywhere in it, so
// "X-Accept: a" keeps it from having an Accept line); "Expect:
// 100-continue", which libcurl puts on bodies over 1 MiB and then waits a
// second for; "Proxy-Connection", which it puts on requests through a
// proxy. A line of the request with one of these names comes first and wins.
bool build_header_list(const std::vector<std::string>& lines, CurlHeaderList& list) {
    for (const std::string& line : lines) {
        if (!list.append(line)) return false;
    }
    return list.append("Accept:") && list.append("Content-Type:") && list.append("Expect:") &&
           list.append("Proxy-Connection:");
}

// Sends one request with these header lines and reads its response.
TransferEnd send_hop(CURL* handle, const std::vector<std::string>& lines,
                     std::chrono::steady_clock::time_point deadline, RequestFailure& failure) {
    CurlHeaderList list;
    if (!build_header_list(lines, list)) return TransferEnd::broken;
    if (!set(handle, CURLOPT_HTTPHEADER, list.get())) return TransferEnd::broken;
    return run_transfer(handle, deadline, failure);
}

// Where the response to the handle's request redirects to, as an absolute
// URL; nothing when it is no redirect (a 3xx with a Location line).
std::optional<std::string> redirect_of(CURL* handle) {
    char* location = nullptr;
    if (!setup_succeeded(curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location)) || location == nullptr) {
        return std::nullopt;
    }
    return std::string(location);
}

long status_of(CURL* handle) {
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

std::string body_of(const HttpRequestOptions& options) {
    if (!options.post_bytes.empty()) {
        return std::string(options.post_bytes.begin(), options.post_bytes.end());
    }
    return options.post_text.bytes();
}

ByteBuffer request(const GbkText& url, const HttpRequestOptions& options) {
    // Every way out before the exchange is a request that could not be made.
    if (options.failure != nullptr) *options.failure = RequestFailure::other;
    // One deadline for the whole request: the wait for the jar's guard
    // counts within it, and the transfer gets what is left.
    const auto deadline = std::chrono::steady_clock::now() + options.time_limit;
    Hop hop{request_url(url), request_line_target(url, !options.proxy.empty()), verb_of(options.method)};
    const auto unusable = [&] {
        if (options.failure != nullptr) *options.failure = RequestFailure::unusable_url;
        return ByteBuffer();
    };
    if (!curl_accepts_url(url.bytes()) || !curl_accepts_url(hop.url)) return unusable();
    Setup setup;
    setup.proxy = options.proxy.bytes();
    if (!setup.proxy.empty() && !curl_accepts_url(setup.proxy)) return unusable();
    if (hop.verb == Verb::post) setup.body = body_of(options);

    Exchange exchange;
    CurlEasy handle = prepare_handle(hop, setup, exchange);
    if (!handle) return {};

    const GbkText agent = request_agent(options.headers);
    GbkText block = complete_header_block(options.headers, url);
    std::optional<JarSession> jar;
    if (options.cookies != nullptr) {
        jar.emplace(*options.cookies, deadline);
        if (!jar->held()) {
            // Another request's exchange outlasted this one's time limit:
            // nothing is sent and the jar is left as that one leaves it.
            if (options.failure != nullptr) *options.failure = RequestFailure::jar_busy;
            return {};
        }
        if (!jar->text().empty()) block += ascii("\r\nCookie: ") + jar->text();
    }
    const std::vector<std::string> lines = curl_header_lines(agent, block);
    const Place first = place_of(hop.url);

    TransferEnd end = TransferEnd::broken;
    RequestFailure failure = RequestFailure::other;
    for (int redirects = 0; handle; ++redirects) {
        failure = RequestFailure::other;
        end = send_hop(handle.get(), lines_for_place(lines, first, place_of(hop.url)), deadline, failure);
        if (exchange.body.over_cap()) failure = RequestFailure::too_large;
        const std::optional<std::string> next = options.no_redirect ? std::nullopt : redirect_of(handle.get());
        if (!next) break;  // the final response
        exchange.body.clear();  // a redirect's own body is no part of the answer
        if (end != TransferEnd::answered || redirects == kMaxRedirects) {
            end = TransferEnd::broken;
            break;
        }
        hop = Hop{*next, {}, verb_after_redirect(hop.verb, status_of(handle.get()))};
        exchange = Exchange();
        end = TransferEnd::broken;  // unless the next request is made and answered
        handle = prepare_handle(hop, setup, exchange);
    }

    ByteBuffer body = std::move(exchange.body.bytes());
    if (end == TransferEnd::abandoned) body.clear();
    const bool answered = end == TransferEnd::answered && exchange.headers.complete();
    if (options.failure != nullptr) {
        // A transfer that libcurl saw end well can still lack a whole header
        // block, or be a redirect past the last one followed.
        if (!answered && failure == RequestFailure::none) failure = RequestFailure::other;
        *options.failure = answered ? RequestFailure::none : failure;
    }
    const GbkText raw_headers = answered ? normalize_set_cookie(exchange.headers.text()) : GbkText();
    // Only the place the request was made for may set the session's
    // cookies: a redirect elsewhere could otherwise overwrite them.
    const GbkText fresh = same_place(first, place_of(hop.url)) ? capture_cookies(raw_headers) : GbkText();
    if (options.response_headers != nullptr) *options.response_headers = raw_headers;
    if (options.new_cookies != nullptr) *options.new_cookies = fresh;
    if (jar) jar->merge(fresh);
    return body;
}

}  // namespace

GbkText default_agent() {
    return ascii("Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)");
}

ByteBuffer http_request(const GbkText& url, const HttpRequestOptions& options) {
    try {
        return request(url, options);
    } catch (...) {
        // Out of memory while building texts; the jar's guard, if taken,
        // has been released on the way out.
        return {};
    }
}

}  // namespace trialdesk
