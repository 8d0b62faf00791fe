/*
 * Reads URL text the way WinHTTP cracks it and rebuilds what a request needs from it: read_url
 * rejects blanks, control bytes and schemes other than http and https, and yields host, port and a
 * target cut at its fragment; host_value gives the Host value, resolve_location joins a redirect's
 * Location to the URL asked for, and accepts_url and place_of both rest on read_url.
 */
#include "http/winhttp_url.h"

#include <algorithm>

#include "http/hop.h"
#include "http/winhttp_handle.h"

namespace trialdesk {

namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

// Control bytes and blanks never go into a request: a URL holding a line
// break could add lines to the request line or the Referer line.
bool holds_control_or_blank(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F;
    });
}

bool has_scheme(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(url[0])) return false;
    // A scheme starts with a letter, holds letters, digits, '+', '-' or '.', and needs "://" after
    // its colon, so "localhost:8080/x" counts as having none.
    return std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon), [&](char c) {
        return letter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    }) && url.substr(colon).starts_with("://");
}

}  // namespace

std::optional<WinHttpUrl> read_url(const std::string& url) {
    if (holds_control_or_blank(url)) return std::nullopt;
    const std::wstring wide = widen_bytes(url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    // Lengths of -1 with null pointers make WinHttpCrackUrl point each part into wide instead of
    // copying, so wide must outlive the views read below.
    parts.dwSchemeLength = static_cast<DWORD>(-1);
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts)) return std::nullopt;
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) return std::nullopt;
    if (parts.dwHostNameLength == 0) return std::nullopt;
    WinHttpUrl out;
    out.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    out.host = narrow_bytes(std::wstring_view(parts.lpszHostName, parts.dwHostNameLength));
    // With no port in the URL, nPort holds the scheme's default.
    out.port = parts.nPort;
    out.target = narrow_bytes(std::wstring_view(parts.lpszUrlPath, parts.dwUrlPathLength)) +
                 narrow_bytes(std::wstring_view(parts.lpszExtraInfo, parts.dwExtraInfoLength));
    out.target.resize(std::min(out.target.size(), out.target.find('#')));
    // An empty path before a query "?x=1" gives the target "/?x=1".
    if (out.target.empty() || out.target[0] != '/') out.target = '/' + out.target;
    return out;
}

std::string host_value(const WinHttpUrl& url) {
    const INTERNET_PORT own = url.secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
    // The default port is left out: https on 443 gives "a.com", on 8443 "a.com:8443".
    return url.port == own ? url.host : url.host + ":" + std::to_string(url.port);
}

bool is_loopback_name(std::string_view host) {
    const std::string name = lowered(host);
    return name == "localhost" || name.ends_with(".localhost");
}

std::string resolve_location(const std::string& base, const std::string& location) {
    if (has_scheme(location)) return location;
    const auto scheme_end = base.find("://");
    if (scheme_end == std::string::npos) return location;
    if (location.starts_with("//")) return base.substr(0, scheme_end + 1) + location;
    const auto path_start = std::min(base.find_first_of("/?#", scheme_end + 3), base.size());
    const std::string origin = base.substr(0, path_start);
    if (location.starts_with("/")) return origin + location;
    std::string path = base.substr(path_start);
    path.resize(std::min(path.size(), path.find('#')));
    // A bare query replaces the base's: "/d/p?q" with "?r" gives "/d/p?r".
    if (location.starts_with("?")) return origin + path.substr(0, std::min(path.size(), path.find('?'))) + location;
    if (location.empty()) return origin + path;
    path.resize(std::min(path.size(), path.find('?')));
    const auto last_slash = path.rfind('/');
    // A relative path replaces the last segment: "/d/p" with "x" gives "/d/x"; dot segments stay
    // as written.
    return origin + (last_slash == std::string::npos ? "/" : path.substr(0, last_slash + 1)) + location;
}

bool accepts_url(const std::string& url) {
    // Text with no scheme is read as http, so "a.com:81/x" passes.
    return read_url(has_scheme(url) ? url : "http://" + url).has_value();
}

Place place_of(const std::string& url) {
    const std::optional<WinHttpUrl> read = read_url(url);
    if (!read) return {};
    return Place{read->secure ? "https" : "http", read->host, std::to_string(read->port)};
}

}  // namespace trialdesk
