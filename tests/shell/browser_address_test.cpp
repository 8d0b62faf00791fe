/*
 * Checks is_openable_web_address against a table of addresses, each with the reason it is or is
 * not handed to the browser.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/browser_address.h"

namespace trialdesk {
namespace {

// Only well-formed http or https URLs with a host are accepted. Addresses are rejected for any of
// these: a blank, a control byte, a quote, a trailing backslash, a shell sign or a non-ASCII byte;
// a broken percent escape; another scheme; missing slashes or host; a user name before the host;
// an unclosed IPv6 literal; a host starting with a dash; or a port that is empty, non-numeric or
// above 65535.
TEST(OpenableWebAddress, OnlyAWellFormedHttpUrlGoesToTheBrowser) {
    const struct {
        // Names the case for SCOPED_TRACE, so a failure says which rule broke.
        const char* intent;
        std::string url;
        bool openable;
    } cases[] = {
        {"a trial's page", "http://vip.trialdesk.localhost:47380/1000001.html", true},
        {"https, a query and a fragment", "https://detail.example.com/item?id=5&x=a%20b#top", true},
        {"the scheme in capitals", "HTTPS://Example.COM/", true},
        {"a host alone", "http://example.com", true},
        {"an IPv4 host", "http://127.0.0.1:8080/a", true},
        {"an IPv6 literal with a port", "http://[::1]:8080/a", true},
        {"RFC 3986's punctuation", "http://h/a-b_c.d~e/f;g=h,i!$'()*+@:k", true},

        {"a quote ends the browser's argument", "http://h/a\"b", false},
        {"a quote that adds an argument", "http://h/\" --user-data-dir=C:\\x \"", false},
        {"a blank", "http://h/a b", false},
        {"a tab", "http://h/a\tb", false},
        {"a line feed", "http://h/a\nb", false},
        {"a carriage return", "http://h/a\rb", false},
        {"an escape byte", "http://h/a\x1b" "b", false},
        {"a delete byte", "http://h/a\x7f" "b", false},
        {"a trailing backslash escapes the launcher's closing quote", "http://h/a\\", false},
        {"a caret, a pipe, angle brackets", "http://h/a^b|c<d>", false},
        {"a blank in the host", "http://h x/", false},
        {"a quote in the host", "http://h\"/", false},
        {"a quote in the port", "http://h:80\"/", false},
        {"a two-byte character", "http://h/\xb1\xa3\xce\xc2", false},
        {"a full-width blank", "http://h/a\xa1\xa1" "b", false},
        {"a cut-off escape", "http://h/a%4", false},
        {"an escape of no hex digits", "http://h/a%zz", false},

        {"another scheme", "file:///C:/Windows/System32/calc.exe", false},
        {"a program's scheme", "ms-settings:", false},
        {"no scheme", "www.example.com/", false},
        {"http without its slashes", "http:example.com", false},
        {"no host", "http:///path", false},
        {"empty", "", false},
        {"a user name disguising the host", "http://bank.example.com@elsewhere.example/", false},
        {"a port of letters", "http://h:eighty/", false},
        {"a port past 65535", "http://h:65536/", false},
        {"an empty port", "http://h:/", false},
        {"an unclosed IPv6 literal", "http://[::1/", false},
        {"a host starting with a dash, as an option does", "http://-h/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        // Each URL is wrapped as GbkText, the type the function takes, and is printed on failure
        // beside the case name.
        EXPECT_EQ(is_openable_web_address(GbkText(c.url)), c.openable) << c.url;
    }
}

}  // namespace
}  // namespace trialdesk
