#include "http/http_request.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "http/hop.h"
#include "http/redirect_rules.h"
#include "http/request_headers.h"
#include "http/response_headers.h"

namespace trialdesk {

namespace {

// The redirects that one request follows at most: a redirect loop ends.
constexpr int kMaxRedirects = 30;

bool is_secure(const GbkText& url) {
    std::string scheme = url.bytes().substr(0, 5);
    for (char& c : scheme) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return scheme == "https";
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
// alone, an HTTP library may remove dot segments and percent-encode the
// bytes of the path on its own.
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
    if (!accepts_url(url.bytes()) || !accepts_url(hop.url)) return unusable();
    HopSetup setup;
    setup.proxy = options.proxy.bytes();
    if (!setup.proxy.empty() && !accepts_url(setup.proxy)) return unusable();
    if (hop.verb == Verb::post) setup.body = body_of(options);

    HopAnswer answer;
    PreparedHop handles = prepare_hop(hop, setup, answer);
    if (!handles) return {};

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
    const std::vector<std::string> lines = request_lines(agent, block);
    const Place first = place_of(hop.url);

    HopEnd end;
    for (int redirects = 0; handles; ++redirects) {
        end = send_hop(*handles, lines_for_place(lines, first, place_of(hop.url)), deadline);
        if (answer.body.over_cap()) end.failure = RequestFailure::too_large;
        const std::optional<std::string> next = options.no_redirect ? std::nullopt : end.redirect;
        if (!next) break;  // the final response
        answer.body.clear();  // a redirect's own body is no part of the answer
        if (end.end != TransferEnd::answered || redirects == kMaxRedirects) {
            end.end = TransferEnd::broken;
            break;
        }
        hop = Hop{*next, {}, verb_after_redirect(hop.verb, end.status)};
        answer = HopAnswer();
        end = HopEnd();  // broken, unless the next request is made and answered
        handles = prepare_hop(hop, setup, answer);
    }

    ByteBuffer body = std::move(answer.body.bytes());
    if (end.end == TransferEnd::abandoned) {
        body.clear();
        end.failure = RequestFailure::abandoned;
    }
    const bool answered = end.end == TransferEnd::answered && answer.headers.complete();
    if (options.failure != nullptr) {
        // A transfer that the library saw end well can still lack a whole
        // header block, or be a redirect past the last one followed.
        if (!answered && end.failure == RequestFailure::none) end.failure = RequestFailure::other;
        *options.failure = answered ? RequestFailure::none : end.failure;
    }
    const GbkText raw_headers = answered ? normalize_set_cookie(answer.headers.text()) : GbkText();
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
