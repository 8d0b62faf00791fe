/*
 * Takes host, port and path out of loosely written URL text: a missing scheme counts as http, the
 * host comes back in lower case, and a missing port falls back to 443 or 80.
 */
#include <string>

#include "http/http_request.h"
#include "text/extract.h"
#include "text/text_ops.h"

namespace trialdesk {

namespace {

// ASCII letters to lower case; the bytes of two-byte characters stay, since
// a trail byte may look like a capital letter.
GbkText ascii_lower(const GbkText& text) {
    std::string bytes = text.bytes();
    for (std::size_t pos = 0; pos < bytes.size(); ++pos) {
        const auto byte = static_cast<unsigned char>(bytes[pos]);
        if (byte >= 0x80) {
            ++pos;
        } else if (byte >= 'A' && byte <= 'Z') {
            bytes[pos] = static_cast<char>(byte - 'A' + 'a');
        }
    }
    return GbkText(std::move(bytes));
}

}  // namespace

GbkText url_host(const GbkText& url, bool keep_port) {
    GbkText u = ascii_lower(url);
    if (!u.view().ends_with('/')) u += ascii("/");
    GbkText scheme = ascii("https://");
    if (!u.view().starts_with(scheme.view())) {
        scheme = ascii("http://");
        if (find_text(u, scheme) < 0) u = scheme + u;
    }
    GbkText host = extract_between(u, scheme, ascii("/"));
    if (!keep_port) {
        // Positions count from 1: in "a.com:81" the colon is at 6, leaving "a.com".
        if (const TextPos colon = find_text(host, ascii(":")); colon > 0) host = mid_text(host, 1, colon - 1);
    }
    return host;
}

std::int32_t url_port(const GbkText& url) {
    const GbkText host = url_host(url, true);
    if (const auto colon = host.view().rfind(':'); colon != std::string_view::npos) {
        return text_to_int(GbkText(host.view().substr(colon + 1)));
    }
    return ascii_lower(GbkText(url.view().substr(0, 5))) == ascii("https") ? 443 : 80;
}

GbkText url_path(const GbkText& url) {
    const TextPos host_at = find_text(url, url_host(url), 1, true);
    const TextPos slash = find_text(url, ascii("/"), host_at);
    if (slash < 0) return ascii("/");
    // The 1-based slash position, less one, starts the path, query included.
    return GbkText(url.view().substr(static_cast<std::size_t>(slash - 1)));
}

}  // namespace trialdesk
