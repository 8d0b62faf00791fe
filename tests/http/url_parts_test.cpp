/*
 * Tests url_host, url_port and url_path on URLs held as GbkText. Each table row gives the host
 * without and with its port, the numeric port and the path, and the rows cover schemes, default
 * ports, letter case and missing parts. A second test checks that two-byte characters keep their
 * bytes.
 */
#include <gtest/gtest.h>

#include "http/http_request.h"
#include "support/gbk_print.h"

namespace trialdesk {
namespace {

TEST(UrlParts, Cases) {
    const struct {
        const char* intent;
        const char* url;
        const char* host;
        const char* host_with_port;
        // A port whose text has no digits reads as 0, while host_with_port keeps the ":x" as
        // written.
        std::int32_t port;
        const char* path;
    } cases[] = {
        {"scheme, port, path and query", "HTTP://Shop.Example:8080/a/b?c=1", "shop.example", "shop.example:8080",
         8080, "/a/b?c=1"},
        {"no scheme is http", "shop.example/a", "shop.example", "shop.example", 80, "/a"},
        {"https defaults to 443", "https://shop.example/x", "shop.example", "shop.example", 443, "/x"},
        {"https in capitals", "HTTPS://Shop.Example/X", "shop.example", "shop.example", 443, "/X"},
        {"no path", "http://shop.example", "shop.example", "shop.example", 80, "/"},
        {"no path, port", "http://shop.example:81", "shop.example", "shop.example:81", 81, "/"},
        {"path keeps its letter case", "http://a.example/Index.HTML?Q=A", "a.example", "a.example", 80,
         "/Index.HTML?Q=A"},
        {"explicit port on https", "https://a.example:8443/", "a.example", "a.example:8443", 8443, "/"},
        {"port text without digits", "http://a.example:x/", "a.example", "a.example:x", 0, "/"},
        {"an http:// further on names the host", "a.example/r?u=http://b.example/", "b.example", "b.example", 80,
         "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        const GbkText url = ascii(c.url);
        EXPECT_EQ(url_host(url), ascii(c.host));
        // With true, the port appears only when the URL names one, so the default 80 and 443 are
        // left off.
        EXPECT_EQ(url_host(url, true), ascii(c.host_with_port));
        EXPECT_EQ(url_port(url), c.port);
        EXPECT_EQ(url_path(url), ascii(c.path));
    }
}

TEST(UrlParts, TwoByteCharactersKeepTheirBytes) {
    // 0xB0 0x41 is one GBK character whose second byte reads as "A": lower
    // casing must leave it alone, and the path keeps it as given.
    const GbkText url(std::string_view("http://Shop.example/\xB0\x41?q=\xB0\x41"));
    EXPECT_EQ(url_host(GbkText(std::string_view("http://\xB0\x41.example/"))),
              GbkText(std::string_view("\xB0\x41.example")));
    EXPECT_EQ(url_path(url), GbkText(std::string_view("/\xB0\x41?q=\xB0\x41")));
}

}  // namespace
}  // namespace trialdesk
