// One request of an exchange over libcurl.
#include "http/hop.h"

#include <string_view>

#include "http/curl_handle.h"
#include "http/curl_result.h"
#include "http/curl_transfer.h"

namespace trialdesk {

struct HopHandles {
    CurlEasy easy;
};

void HopHandlesDeleter::operator()(HopHandles* handles) const noexcept {
    delete handles;
}

namespace {

// A connect that takes a minute and a receive that stalls for half a minute
// end the exchange early; the caller's time limit bounds the whole of it.
// libcurl's own defaults are a 300 s connect time-out and no limit at all
// once connected (CURLOPT_CONNECTTIMEOUT, CURLOPT_TIMEOUT).
constexpr long kConnectTimeoutSeconds = 60;
constexpr long kLowSpeedLimitBytes = 1;
constexpr long kLowSpeedTimeSeconds = 30;

// libcurl calls these from C code: nothing may throw through them. A failure to
// store, or a body past its cap, makes them report fewer bytes than given,
// which ends the transfer at once (CURLE_WRITE_ERROR).
std::size_t store_body(char* data, std::size_t size, std::size_t count, void* answer) {
    const std::size_t length = size * count;
    try {
        return static_cast<HopAnswer*>(answer)->body.append(std::string_view(data, length)) ? length : 0;
    } catch (...) {
        return 0;
    }
}

std::size_t store_header(char* data, std::size_t size, std::size_t count, void* answer) {
    const std::size_t length = size * count;
    try {
        static_cast<HopAnswer*>(answer)->headers.add_line(std::string_view(data, length));
        return length;
    } catch (...) {
        return 0;
    }
}

template <typename Value>
bool set(CURL* handle, CURLoption option, Value value) {
    return setup_succeeded(curl_easy_setopt(handle, option, value));
}

// libcurl reads "Name:" with nothing behind it as "send none of your own
// Name" and sends nothing; "Name;" is its spelling for a line that goes out
// empty, which is what the block asks for.
std::string curl_spelling(std::string line) {
    const auto colon = line.find(':');
    if (colon != std::string::npos && colon > 0 && line.find_first_not_of(" \t", colon + 1) == std::string::npos) {
        line.resize(colon);
        line += ';';
    }
    return line;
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
        if (!list.append(curl_spelling(line))) return false;
    }
    return list.append("Accept:") && list.append("Content-Type:") && list.append("Expect:") &&
           list.append("Proxy-Connection:");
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

std::string url_part(CURLU* url, CURLUPart part, unsigned int flags = 0) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK) return {};
    const CurlText owned(text);
    return std::string(owned.get());
}

}  // namespace

PreparedHop prepare_hop(const Hop& hop, const HopSetup& setup, HopAnswer& answer) {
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
        set(h, CURLOPT_WRITEDATA, &answer) && set(h, CURLOPT_HEADERFUNCTION, store_header) &&
        set(h, CURLOPT_HEADERDATA, &answer);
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
    return PreparedHop(new HopHandles{std::move(handle)});
}

HopEnd send_hop(HopHandles& handles, const std::vector<std::string>& lines,
                std::chrono::steady_clock::time_point deadline) {
    HopEnd end;
    CurlHeaderList list;
    if (!build_header_list(lines, list) || !set(handles.easy.get(), CURLOPT_HTTPHEADER, list.get())) return end;
    end.end = run_transfer(handles.easy.get(), deadline, end.failure);
    end.status = status_of(handles.easy.get());
    end.redirect = redirect_of(handles.easy.get());
    return end;
}

bool accepts_url(const std::string& url) {
    const CurlUrl parsed(curl_url());
    if (!parsed) return false;
    return setup_succeeded(curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_DEFAULT_SCHEME));
}

Place place_of(const std::string& url) {
    const CurlUrl parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
    return Place{url_part(parsed.get(), CURLUPART_SCHEME), url_part(parsed.get(), CURLUPART_HOST),
                 url_part(parsed.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT)};
}

}  // namespace trialdesk
