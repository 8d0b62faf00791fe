#include "http/http_request.h"

#include <optional>
#include <string>
#include <utility>

#include "http/curl_handle.h"
#include "http/curl_result.h"
#include "http/request_headers.h"
#include "http/response_headers.h"

namespace trialdesk {

namespace {

// A connect that takes a minute and a receive that stalls for half a minute
// end the exchange, so a dead server cannot hold a worker, or the program's
// exit, for ever. libcurl's own defaults are a 300 s connect time-out and no
// limit at all once connected (CURLOPT_CONNECTTIMEOUT, CURLOPT_TIMEOUT).
constexpr long kConnectTimeoutSeconds = 60;
constexpr long kLowSpeedLimitBytes = 1;
constexpr long kLowSpeedTimeSeconds = 30;
// Before 8.3.0 libcurl follows any number of redirects by default
// (CURLOPT_MAXREDIRS); a redirect loop would never end.
constexpr long kMaxRedirects = 30;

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
std::string request_target(const GbkText& url) {
    return std::string(is_secure(url) ? "https://" : "http://") + url_host(url).bytes() + ":" +
           std::to_string(url_port(url)) + url_path(url).bytes();
}

enum class Verb { get, post, head };

Verb verb_of(HttpMethod method) {
    switch (method) {
        case HttpMethod::post: return Verb::post;
        case HttpMethod::head: return Verb::head;
        case HttpMethod::get: break;
    }
    return Verb::get;  // any other value, too
}

struct Exchange {
    ByteBuffer body;
    ResponseHeaderBlock headers;
};

// libcurl calls these from C code: nothing may throw through them. A failure to
// store makes them report fewer bytes than given, which ends the transfer.
std::size_t store_body(char* data, std::size_t size, std::size_t count, void* exchange) {
    const std::size_t length = size * count;
    try {
        auto& body = static_cast<Exchange*>(exchange)->body;
        body.insert(body.end(), data, data + length);
        return length;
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

// Everything the handle needs before the jar's Cookie line is known.
struct Setup {
    std::string target;
    std::string proxy;
    Verb verb = Verb::get;
    std::string body;
    bool follow_redirects = true;
};

template <typename Value>
bool set(CURL* handle, CURLoption option, Value value) {
    return setup_succeeded(curl_easy_setopt(handle, option, value));
}

// A fresh handle with every option of the request but its header lines;
// empty when libcurl refuses one.
CurlEasy prepare_handle(const Setup& setup, Exchange& exchange) {
    CurlEasy handle(curl_easy_init());
    CURL* h = handle.get();
    if (h == nullptr) return {};
    const bool ok =
        set(h, CURLOPT_URL, setup.target.c_str()) && set(h, CURLOPT_PROTOCOLS_STR, "http,https") &&
        set(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") &&
        set(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)) &&
        // Worker threads call this routine: no signals for resolver time-outs.
        set(h, CURLOPT_NOSIGNAL, 1L) &&
        // An empty proxy text also keeps libcurl from taking one from the
        // environment (http_proxy and the like): the connection is direct.
        // libcurl has no per-scheme proxy text; the proxy serves http and
        // https URLs alike.
        set(h, CURLOPT_PROXY, setup.proxy.c_str()) &&
        set(h, CURLOPT_FOLLOWLOCATION, setup.follow_redirects ? 1L : 0L) &&
        set(h, CURLOPT_MAXREDIRS, kMaxRedirects) &&
        // No connection outlives its use, not even from one redirect to the next.
        set(h, CURLOPT_FORBID_REUSE, 1L) && set(h, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds) &&
        set(h, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedLimitBytes) &&
        set(h, CURLOPT_LOW_SPEED_TIME, kLowSpeedTimeSeconds) &&
        set(h, CURLOPT_WRITEFUNCTION, store_body) && set(h, CURLOPT_WRITEDATA, &exchange) &&
        set(h, CURLOPT_HEADERFUNCTION, store_header) && set(h, CURLOPT_HEADERDATA, &exchange);
    if (!ok) return {};

    bool verb_ok = true;
    switch (setup.verb) {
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

// The header lines for libcurl: the agent's and the block's, then two
// empty ones that only take away what libcurl would add unasked. "Expect:"
// stops the "Expect: 100-continue" that libcurl puts on bodies over 1 MiB,
// and then waits a second for; "Proxy-Connection:" stops the line it puts
// on requests through a proxy. A line of the block with either name comes
// first and wins.
bool build_header_list(const GbkText& agent, const GbkText& block, CurlHeaderList& list) {
    for (const std::string& line : curl_header_lines(agent, block)) {
        if (!list.append(line)) return false;
    }
    return list.append("Expect:") && list.append("Proxy-Connection:");
}

// Sends the request and reads the response. The handle, and with it the
// connection, is closed before this returns.
ExchangeOutcome run_exchange(CurlEasy handle, const GbkText& agent, const GbkText& block, RequestFailure& failure) {
    CurlHeaderList list;
    if (!build_header_list(agent, block, list)) return ExchangeOutcome::broken;
    if (!set(handle.get(), CURLOPT_HTTPHEADER, list.get())) return ExchangeOutcome::broken;
    const CURLcode code = curl_easy_perform(handle.get());
    long os_errno = 0;
    curl_easy_getinfo(handle.get(), CURLINFO_OS_ERRNO, &os_errno);
    failure = request_failure(code, os_errno);
    return exchange_outcome(code);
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
    Setup setup;
    setup.target = request_target(url);
    if (!curl_accepts_url(url.bytes()) || !curl_accepts_url(setup.target)) return {};
    setup.proxy = options.proxy.bytes();
    if (!setup.proxy.empty() && !curl_accepts_url(setup.proxy)) return {};
    setup.verb = verb_of(options.method);
    if (setup.verb == Verb::post) setup.body = body_of(options);
    setup.follow_redirects = !options.no_redirect;

    Exchange exchange;
    CurlEasy handle = prepare_handle(setup, exchange);
    if (!handle) return {};

    const GbkText agent = request_agent(options.headers);
    GbkText block = complete_header_block(options.headers, url);
    std::optional<JarSession> jar;
    if (options.cookies != nullptr) {
        jar.emplace(*options.cookies);
        if (!jar->text().empty()) block += ascii("\r\nCookie: ") + jar->text();
    }

    RequestFailure failure = RequestFailure::other;
    const ExchangeOutcome outcome = run_exchange(std::move(handle), agent, block, failure);
    const bool answered = outcome == ExchangeOutcome::answered && exchange.headers.complete();
    if (options.failure != nullptr) {
        // A transfer that libcurl saw end well can still lack a whole header block.
        if (!answered && failure == RequestFailure::none) failure = RequestFailure::other;
        *options.failure = answered ? RequestFailure::none : failure;
    }
    const GbkText raw_headers = answered ? normalize_set_cookie(exchange.headers.text()) : GbkText();
    const GbkText fresh = capture_cookies(raw_headers);
    if (options.response_headers != nullptr) *options.response_headers = raw_headers;
    if (options.new_cookies != nullptr) *options.new_cookies = fresh;
    if (jar) jar->merge(fresh);
    return std::move(exchange.body);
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
