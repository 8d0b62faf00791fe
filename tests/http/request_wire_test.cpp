/*
 * Checks the exact bytes that http_request puts on the wire, as a local raw server receives them.
 * It covers how the caller's header block is completed with Host, User-Agent and the default
 * lines, and how paths, methods and bodies go out. It also covers how redirects, proxies and
 * tunnels are followed, and which URLs or proxy texts make no request at all. Expected requests
 * are built with request_bytes, so a test lists header lines in order and the helper adds the CR
 * LF endings, the blank line and the body. Most table cases start a fresh server for each case, so
 * that server's first recorded request belongs to that case alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "expected_request.h"
#include "http/http_request.h"
#include "support/gbk_print.h"
#include "support/raw_server.h"
#include "support/wire_platform.h"

namespace trialdesk {
namespace {

using test_support::http_response;
using test_support::RawReply;
using test_support::RawServer;
using test_support::empty_header_line;
using test_support::high_bytes_reach_the_server;
using test_support::holds_high_byte;

// Every test sends one request to a fresh server that answers "ok" and
// checks the bytes that arrived.
class RequestWire : public ::testing::Test {
protected:
    // One server per test, shared by send and send_to; it answers every request with the body
    // "ok".
    RawServer server{RawReply{http_response("200 OK", "", "ok")}};
    const std::string url = server.url("/p?q=1");
    // The Host line libcurl writes for the fixture's loopback URL. A test whose block names its
    // own Host compares against that line instead.
    const std::string host_line = "Host: 127.0.0.1:" + std::to_string(server.port());

    std::string send(const HttpRequestOptions& options) { return send_to(url, options); }

    // Sends to any target, checks that "ok" came back and that exactly one request arrived, and
    // returns that request's raw bytes. With no request recorded it returns an empty string, so
    // the caller's comparison fails instead of reading past the end.
    std::string send_to(const std::string& target, const HttpRequestOptions& options) {
        const ByteBuffer body = http_request(ascii(target), options);
        EXPECT_EQ(std::string(body.begin(), body.end()), "ok");
        const auto requests = server.requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? std::string() : requests.back();
    }
};

TEST(RequestWireCases, HeaderBlockCompletion) {
    const struct {
        const char* intent;
        const char* block;
        std::vector<std::string> lines;  // what follows Host and User-Agent
    } cases[] = {
        {"empty block gets every default", "", {}},
        {"own lines first, in their order", "X-B: 2\r\nX-A: 1", {"X-B: 2", "X-A: 1"}},
        {"tests are case-sensitive", "accept: text/html", {"accept: text/html"}},
        {"a Content-Type with charset is kept alone",
         "Content-Type: application/x-www-form-urlencoded; charset=UTF-8",
         {"Content-Type: application/x-www-form-urlencoded; charset=UTF-8"}},
        {"a line with nothing behind its colon goes out empty", "X-Empty:", {empty_header_line("X-Empty")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        RawServer fresh{RawReply{http_response("200 OK", "", "")}};
        const std::string target = fresh.url("/p");
        http_request(ascii(target), {.headers = ascii(c.block)});
        ASSERT_TRUE(fresh.wait_for_requests(1));
        // In each case Host and User-Agent lead, then the block's own lines in their order, then
        // whichever defaults the block did not name.
        std::vector<std::string> expected = {"Host: 127.0.0.1:" + std::to_string(fresh.port()), agent_line()};
        expected = expected + c.lines;
        const std::string block = c.block;
        // A block holding "Content-Type:" keeps its own line and gets only Accept, Referer and
        // Accept-Language added. Any other block gets all four defaults. The lower-case "accept:"
        // still gets the default Accept, since the test is case-sensitive.
        if (block.find("Content-Type:") == std::string::npos) {
            expected = expected + default_lines(target);
        } else {
            expected = expected + std::vector<std::string>{"Accept: */*", "Referer: " + target,
                                                           "Accept-Language: zh-cn"};
        }
        // requests() is read only after wait_for_requests, so the server has recorded the whole
        // request before it is compared.
        EXPECT_EQ(fresh.requests().at(0), request_bytes("GET /p HTTP/1.1", expected));
    }
}

TEST(RequestWireCases, NoLineOfLibcurlsOwnBesideTheBlock) {
    // Each block holds a default's name only inside another line, so the
    // routine adds no line of that name; neither may libcurl.
    const struct {
        const char* intent;
        const char* block;
        HttpMethod method;
        std::vector<std::string> lines;  // what follows Host and User-Agent
    } cases[] = {
        {"a name that ends in Accept", "X-Accept: a", HttpMethod::get,
         {"X-Accept: a", "Referer: %URL%", "Accept-Language: zh-cn", "Content-Type: application/x-www-form-urlencoded"}},
        {"a name that ends in Content-Type, on a POST", "X-Content-Type: a", HttpMethod::post,
         {"X-Content-Type: a", "Accept: */*", "Referer: %URL%", "Accept-Language: zh-cn", "Content-Length: 3"}},
        {"both names inside values", "X-Note: Accept: and Content-Type:", HttpMethod::post,
         {"X-Note: Accept: and Content-Type:", "Referer: %URL%", "Accept-Language: zh-cn", "Content-Length: 3"}},
    };
    // The expected lines show the routine searches the whole block for "Accept:" and
    // "Content-Type:". X-Accept drops the default Accept, X-Content-Type drops the POST's
    // Content-Type, and a value holding both names drops both. libcurl must then add neither of
    // them itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        RawServer fresh{RawReply{http_response("200 OK", "", "")}};
        const std::string target = fresh.url("/n");
        // post_text is given in every case. On a GET it goes nowhere, so the expected body is
        // empty. On a POST, "a=1" adds Content-Length: 3 after the defaults.
        http_request(ascii(target), {.method = c.method, .post_text = ascii("a=1"), .headers = ascii(c.block)});
        ASSERT_TRUE(fresh.wait_for_requests(1));
        std::vector<std::string> expected = {"Host: 127.0.0.1:" + std::to_string(fresh.port()), agent_line()};
        for (std::string line : c.lines) {
            // Each %URL% is replaced by this case's target, which is known only once the fresh
            // server has its port.
            if (const auto at = line.find("%URL%"); at != std::string::npos) line.replace(at, 5, target);
            expected.push_back(line);
        }
        const std::string verb = c.method == HttpMethod::post ? "POST" : "GET";
        EXPECT_EQ(fresh.requests().at(0),
                  request_bytes(verb + " /n HTTP/1.1", expected, c.method == HttpMethod::post ? "a=1" : ""));
    }
}

TEST(RequestWireCases, RequestLineCarriesThePathAsGiven) {
    const struct {
        const char* intent;
        std::string path;    // behind host and port
        std::string target;  // in the request line
    } cases[] = {
        {"dot segments stay", "/list/./a/../b.html", "/list/./a/../b.html"},
        {"GBK bytes stay raw in path and query", "/\xC9\xCC/\xC6\xB7.html?k=\xC9\xCC", "/\xC9\xCC/\xC6\xB7.html?k=\xC9\xCC"},
        {"escapes stay as written", "/a%2fb%41?x=%7E", "/a%2fb%41?x=%7E"},
        {"empty segments stay", "//a//b", "//a//b"},
        {"the fragment stays off the wire", "/a?b=1#top", "/a?b=1"},
        {"a fragment right behind the path", "/a#x?y", "/a"},
    };
    // The path and query go into the request line byte for byte. Dot segments are not removed,
    // escapes are neither decoded nor re-escaped, and empty segments are not merged. Only the part
    // from the first '#' is dropped, even when a '?' follows it: "/a#x?y" sends "/a".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        if (holds_high_byte(c.path) && !high_bytes_reach_the_server()) continue;  // see wire_platform.h
        RawServer fresh{RawReply{http_response("200 OK", "", "")}};
        http_request(ascii(fresh.url(c.path)));
        ASSERT_TRUE(fresh.wait_for_requests(1));
        // Only the request line is compared, so the header lines behind it do not matter here. The
        // whole request goes into the failure message.
        EXPECT_TRUE(fresh.requests().at(0).starts_with("GET " + c.target + " HTTP/1.1\r\n")) << fresh.requests().at(0);
    }
}

TEST(RequestWireRedirect, FollowedRequestGoesWhereTheAnswerPoints) {
    // The first request line is the caller's path; the next one is the
    // redirect's, not the first path again.
    if (!high_bytes_reach_the_server()) GTEST_SKIP() << "the path's GBK bytes do not go out as they stand here";
    RawServer server{[](std::size_t index, const std::string&) {
        // The first request gets a relative Location; every later one gets the final "there".
        if (index == 0) return RawReply{http_response("302 Found", "Location: /next?p=1\r\n", "")};
        return RawReply{http_response("200 OK", "", "there")};
    }};
    // The first path holds dot segments and raw high bytes, which must reach the server
    // unnormalised before the redirect is followed.
    const ByteBuffer body = http_request(ascii(server.url("/a/./b/\xC9\xCC.html")));
    EXPECT_EQ(std::string(body.begin(), body.end()), "there");
    const auto requests = server.requests();
    // Exactly two requests: the redirect was followed once, and the 200 ended the exchange.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].starts_with("GET /a/./b/\xC9\xCC.html HTTP/1.1\r\n")) << requests[0];
    EXPECT_TRUE(requests[1].starts_with("GET /next?p=1 HTTP/1.1\r\n")) << requests[1];
}

TEST(RequestWireRedirect, MethodAndBodyAsBrowsersFollow) {
    // 301, 302 and 303 turn a POST into a GET without a body; 307 and 308
    // repeat it whole. HEAD stays HEAD.
    const struct {
        const char* intent;
        const char* status;
        HttpMethod method;
        std::string followed;  // the second request's line and what follows Host
    } cases[] = {
        {"302 after POST", "302 Found", HttpMethod::post, "GET /to HTTP/1.1"},
        {"301 after POST", "301 Moved Permanently", HttpMethod::post, "GET /to HTTP/1.1"},
        {"303 after POST", "303 See Other", HttpMethod::post, "GET /to HTTP/1.1"},
        {"307 after POST", "307 Temporary Redirect", HttpMethod::post, "POST /to HTTP/1.1"},
        {"308 after POST", "308 Permanent Redirect", HttpMethod::post, "POST /to HTTP/1.1"},
        {"303 after HEAD", "303 See Other", HttpMethod::head, "HEAD /to HTTP/1.1"},
        {"302 after GET", "302 Found", HttpMethod::get, "GET /to HTTP/1.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        // The lambda reads the current case, so only the first request gets that case's redirect
        // status.
        RawServer server{[&](std::size_t index, const std::string&) {
            if (index == 0) return RawReply{http_response(c.status, "Location: /to\r\n", "")};
            return RawReply{http_response("200 OK", "", "")};
        }};
        const std::string from = server.url("/from");
        http_request(ascii(from), {.method = c.method, .post_text = ascii("a=1")});
        ASSERT_TRUE(server.wait_for_requests(2));
        // The followed request carries the same default lines, and its Referer still names the
        // first URL, not the redirect target.
        std::vector<std::string> lines = std::vector<std::string>{"Host: 127.0.0.1:" + std::to_string(server.port()),
                                                                  agent_line()} +
                                         default_lines(from);
        const bool body = c.followed.starts_with("POST");
        // Only a repeated POST resends the body, so only it carries Content-Length: 3 and "a=1". A
        // GET or HEAD follow has neither.
        if (body) lines.push_back("Content-Length: 3");
        EXPECT_EQ(server.requests().at(1), request_bytes(c.followed, lines, body ? "a=1" : ""));
    }
}

// A Host line from the caller's block follows a redirect only while the host name stays the same.
// A move to another name gets libcurl's own Host line for that name and port.
TEST(RequestWireRedirect, HostLineOfTheBlockStaysWithItsHost) {
    RawServer target{RawReply{http_response("200 OK", "", "there")}};
    const struct {
        const char* intent;
        std::string to_url;
        bool host_line_follows;
    } cases[] = {
        {"another host name", target.url_on("b.localhost", "/t"), false},
        {"the same host name", "/same", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        // target is shared across cases, so its request count before this case marks where this
        // case's request will be.
        const std::size_t target_seen = target.requests().size();
        // origin answers "/same" with the final body and anything else with the redirect, so the
        // same-host case ends at origin's second request.
        RawServer origin{[&](std::size_t, const std::string& request) {
            if (request.starts_with("GET /same ")) return RawReply{http_response("200 OK", "", "there")};
            return RawReply{http_response("302 Found", "Location: " + c.to_url + "\r\n", "")};
        }};
        EXPECT_EQ(http_request(ascii(origin.url_on("a.localhost", "/o")), {.headers = ascii("Host: own.example")}),
                  (ByteBuffer{'t', 'h', 'e', 'r', 'e'}));
        const std::string followed = c.host_line_follows ? origin.requests().at(1) : target.requests().at(target_seen);
        const std::string own_host = c.host_line_follows ? "Host: own.example"
                                                         : "Host: b.localhost:" + std::to_string(target.port());
        // The Host line must be the first line behind the request line, whichever Host it is.
        EXPECT_TRUE(followed.starts_with("GET " + std::string(c.host_line_follows ? "/same" : "/t") +
                                         " HTTP/1.1\r\n" + own_host + "\r\n"))
            << followed;
    }
}

// A redirect to any of these schemes ends the request with an empty body instead of the 302's
// "moved" body.
TEST(RequestWireRedirect, OnlyToHttpAndHttps) {
    for (const char* location : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/x"}) {
        SCOPED_TRACE(location);
        RawServer server{RawReply{http_response("302 Found", "Location: " + std::string(location) + "\r\n", "moved")}};
        GbkText headers = ascii("unwritten");
        EXPECT_TRUE(http_request(ascii(server.url()), {.response_headers = &headers}).empty());
        // The headers go from "unwritten" to empty, so the routine writes this out-parameter even
        // on this failure.
        EXPECT_EQ(headers, GbkText());
    }
}

TEST(RequestWireRedirect, EndlessRedirectsEnd) {
    RawServer server{RawReply{http_response("302 Found", "Location: /again\r\n", "loop")}};
    GbkText headers;
    // The loop stops at the redirect bound and counts as a failed exchange: an empty body and
    // empty headers, not the last 302's "loop" body or its header block.
    const ByteBuffer body = http_request(ascii(server.url()), {.response_headers = &headers});
    EXPECT_TRUE(body.empty());
    EXPECT_EQ(headers, GbkText());
    EXPECT_EQ(server.requests().size(), 31u);  // the first request and 30 redirects
}

// A block naming all four defaults gets none added. Its lines follow Host and User-Agent unchanged
// and in order, and its Referer replaces the one built from the URL.
TEST_F(RequestWire, BlockNamingEveryDefaultGoesOutUnchanged) {
    const std::string wire = send({.headers = ascii("Referer: http://elsewhere/\r\nAccept: text/html\r\n"
                                                    "Content-Type: text/plain\r\nAccept-Language: en")});
    EXPECT_EQ(wire, request_bytes("GET /p?q=1 HTTP/1.1",
                                  {host_line, agent_line(), "Referer: http://elsewhere/", "Accept: text/html",
                                   "Content-Type: text/plain", "Accept-Language: en"}));
}

// The block's Host line takes the Host slot at the top. Its other lines follow User-Agent, and all
// four defaults still come after them, since the block names none.
TEST_F(RequestWire, HostLineOfTheBlockReplacesTheOwnOne) {
    const std::string wire = send({.headers = ascii("X-A: 1\r\nHost: h.example")});
    EXPECT_EQ(wire, request_bytes("GET /p?q=1 HTTP/1.1",
                                  std::vector<std::string>{"Host: h.example", agent_line(), "X-A: 1"} +
                                      default_lines(url)));
}

TEST(RequestWireCases, AgentRule) {
    const struct {
        const char* intent;
        const char* block;
        std::string agent_line;          // right behind Host
        std::vector<std::string> lines;  // the block's lines that go out
    } cases[] = {
        {"default agent", "X-A: 1", "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)", {"X-A: 1"}},
        {"one line without a line break", "User-Agent: Probe/1.0", "User-Agent: Probe/1.0", {}},
        {"line among others moves behind Host", "X-A: 1\r\nUser-Agent: Probe/2.0\r\nX-B: 2",
         "User-Agent: Probe/2.0", {"X-A: 1", "X-B: 2"}},
        {"lower case: the rest of the block behind the first colon, first line only",
         "user-agent: Probe/3.0\r\nX-B: 2", "User-Agent: Probe/3.0", {"X-B: 2"}},
        {"a name that only ends in User-Agent", "X-User-Agent: Probe/4.0\r\nX-B: 2", "User-Agent: Probe/4.0",
         {"X-User-Agent: Probe/4.0", "X-B: 2"}},
        {"an empty agent", "User-Agent:", empty_header_line("User-Agent"), {}},
        {"two agent lines make one", "User-Agent: P/1\r\nUser-Agent: P/2", "User-Agent: P/1", {}},
    };
    // In each case the agent line sits right behind Host, and the agent's own line leaves the
    // block. The name matches in any case and also at the end of a longer name. X-User-Agent
    // supplies the agent value yet also stays as its own line. With two agent lines, the first
    // one's value wins and neither line stays.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        RawServer fresh{RawReply{http_response("200 OK", "", "")}};
        const std::string target = fresh.url("/");
        http_request(ascii(target), {.headers = ascii(c.block)});
        ASSERT_TRUE(fresh.wait_for_requests(1));
        const std::vector<std::string> head = {"Host: 127.0.0.1:" + std::to_string(fresh.port()), c.agent_line};
        EXPECT_EQ(fresh.requests().at(0), request_bytes("GET / HTTP/1.1", head + c.lines + default_lines(target)));
    }
}

TEST(RequestWireCases, MethodsAndBodies) {
    // Holds a NUL, a 0xFF and a CR LF, so the POST body has to go out by its length rather than as
    // text.
    ByteBuffer bytes = {'b', '\0', 0xFF, '\r', '\n'};
    const struct {
        const char* intent;
        HttpRequestOptions options;
        const char* verb;
        std::string body;
        bool content_length;
    } cases[] = {
        {"method 5 is a GET", {.method = static_cast<HttpMethod>(5)}, "GET", "", false},
        {"method -1 is a GET", {.method = static_cast<HttpMethod>(-1)}, "GET", "", false},
        {"GET sends no body", {.method = HttpMethod::get, .post_text = ascii("a=1")}, "GET", "", false},
        {"POST text", {.method = HttpMethod::post, .post_text = ascii("a=1&b=2")}, "POST", "a=1&b=2", true},
        {"POST bytes win", {.method = HttpMethod::post, .post_text = ascii("a=1"), .post_bytes = bytes}, "POST",
         std::string("b\0\xFF\r\n", 5), true},
        {"empty POST", {.method = HttpMethod::post}, "POST", "", true},
        {"HEAD sends no body", {.method = HttpMethod::head, .post_text = ascii("a=1")}, "HEAD", "", false},
    };
    // The out-of-range methods 5 and -1 go out as GET. GET and HEAD drop the post text. POST
    // prefers post_bytes over post_text, and an empty POST still carries Content-Length: 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        RawServer fresh{RawReply{http_response("200 OK", "", "")}};
        const std::string target = fresh.url("/f");
        http_request(ascii(target), c.options);
        ASSERT_TRUE(fresh.wait_for_requests(1));
        std::vector<std::string> lines = std::vector<std::string>{"Host: 127.0.0.1:" + std::to_string(fresh.port()),
                                                                  agent_line()} +
                                         default_lines(target);
        // Content-Length comes after the defaults and counts the body's bytes: 5 for the raw
        // bytes, 7 for "a=1&b=2".
        if (c.content_length) lines.push_back("Content-Length: " + std::to_string(c.body.size()));
        EXPECT_EQ(fresh.requests().at(0), request_bytes(std::string(c.verb) + " /f HTTP/1.1", lines, c.body));
    }
}

TEST_F(RequestWire, LargeBodyGoesOutWithoutExpect) {
    // libcurl would ask "Expect: 100-continue" for this size and hold the
    // body back until the server answers or a second has passed.
    std::string body(1024 * 1024 + 7, 'x');
    body[0] = 'a';
    body.back() = 'z';
    const std::string wire = send({.method = HttpMethod::post, .post_bytes = ByteBuffer(body.begin(), body.end())});
    const std::string expected =
        request_bytes("POST /p?q=1 HTTP/1.1",
                      std::vector<std::string>{host_line, agent_line()} + default_lines(url) +
                          std::vector<std::string>{"Content-Length: " + std::to_string(body.size())});
    // The header section in full; the body by size and content, too large to show.
    EXPECT_EQ(wire.substr(0, expected.size()), expected);
    // With the header section matching as a prefix, the body matching as a suffix and the sizes
    // adding up, the body follows the blank line directly, with no byte between or after.
    EXPECT_EQ(wire.size(), expected.size() + body.size());
    EXPECT_TRUE(wire.ends_with(body));
}

TEST_F(RequestWire, UrlWithoutSchemeIsHttpAndRefererKeepsItAsPassed) {
    const std::string bare = "127.0.0.1:" + std::to_string(server.port()) + "/p?q=1";
    // A URL without a scheme goes out as http to the given host and port. The Referer default
    // keeps the text exactly as passed, with no scheme added.
    const std::string wire = send_to(bare, {});
    EXPECT_EQ(wire, request_bytes("GET /p?q=1 HTTP/1.1",
                                  std::vector<std::string>{host_line, agent_line()} + default_lines(bare)));
}

TEST_F(RequestWire, ProxyServesAnHttpRequest) {
    // The server stands in for the proxy; the URL names a host that does
    // not exist, so only the proxy can have answered.
    const std::string target = "http://shop.invalid:8080/a?b=1";
    const std::string proxy = "127.0.0.1:" + std::to_string(server.port());
    const std::string wire = send_to(target, {.proxy = ascii(proxy)});
    // Through a proxy, the request line carries the absolute URL, and Host names the URL's host
    // and port, not the proxy's.
    EXPECT_EQ(wire, request_bytes("GET http://shop.invalid:8080/a?b=1 HTTP/1.1",
                                  std::vector<std::string>{"Host: shop.invalid:8080", agent_line()} +
                                      default_lines(target)));
}

TEST_F(RequestWire, ProxyGetsThePathAsGivenBehindTheHost) {
    if (!high_bytes_reach_the_server()) GTEST_SKIP() << "the path's GBK bytes do not go out as they stand here";
    const std::string target = "http://Shop.invalid/a/./\xC9\xCC?b=\xC9\xCC#f";
    const std::string wire = send_to(target, {.proxy = ascii("127.0.0.1:" + std::to_string(server.port()))});
    // The host name is lowered and the default port is left off. The dot segment and the raw high
    // bytes stay in path and query, and the fragment is dropped.
    EXPECT_TRUE(wire.starts_with("GET http://shop.invalid/a/./\xC9\xCC?b=\xC9\xCC HTTP/1.1\r\nHost: shop.invalid\r\n"))
        << wire;
}

TEST(RequestWireProxy, HttpsGoesThroughTheProxyAsATunnel) {
    RawServer proxy{RawReply{.drop = true}};
    // An https URL through a proxy opens with CONNECT to the host and port 443, and the proxy sees
    // only that line. It then drops the connection, so the body comes back empty.
    const ByteBuffer body = http_request(ascii("https://shop.invalid/x"),
                                         {.proxy = ascii("127.0.0.1:" + std::to_string(proxy.port()))});
    EXPECT_TRUE(body.empty());
    const auto requests = proxy.requests();  // recorded before the server dropped the connection
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].starts_with("CONNECT shop.invalid:443 HTTP/1.1\r\n"));
}

TEST(RequestWireRefused, UrlThatLibcurlRefusesIsNeverSent) {
    RawServer server{RawReply{http_response("200 OK", "", "ok")}};
    SessionCookieJar jar;
    const std::string base = server.url("/a");
    // Each URL holds a CR, LF, blank, tab or DEL byte. None may reach the server, and the cookie
    // and header out-parameters must keep their "untouched" text.
    const std::string refused[] = {
        base + "\r\nX-Injected: 1", base + "\n", base + "\r", base + " b", base + "\t", base + "\x7F",
        // The place comes from behind the "http://", and would be fine; the
        // Referer line would carry the rest.
        "x\r\nX-Injected: 1\r\n" + base,
    };
    for (const std::string& target : refused) {
        // PrintToString shows the control bytes escaped, so each case's trace stays on one
        // readable line.
        SCOPED_TRACE(testing::PrintToString(target));
        GbkText cookies = ascii("untouched");
        GbkText headers = ascii("untouched");
        const ByteBuffer body = http_request(ascii(target), {.cookies = &jar,
                                                                  .new_cookies = &cookies,
                                                                  .response_headers = &headers});
        EXPECT_TRUE(body.empty());
        EXPECT_EQ(cookies, ascii("untouched"));
        EXPECT_EQ(headers, ascii("untouched"));
    }
    // A request that is sent after them arrives first: none of them
    // reached the server, and the jar's guard was given back every time.
    EXPECT_EQ(http_request(ascii(base), {.cookies = &jar}), (ByteBuffer{'o', 'k'}));
    ASSERT_TRUE(server.wait_for_requests(1));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].starts_with("GET /a HTTP/1.1\r\n"));
}

// A proxy text holding a blank is refused before any connection is made: no request reaches the
// server, and response_headers keeps its text. The redirect failures above empty it instead.
TEST(RequestWireRefused, UnusableProxyTextMakesNoRequest) {
    RawServer server{RawReply{http_response("200 OK", "", "ok")}};
    GbkText headers = ascii("untouched");
    EXPECT_TRUE(http_request(ascii(server.url()), {.response_headers = &headers, .proxy = ascii("a b:1")}).empty());
    EXPECT_EQ(headers, ascii("untouched"));
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace trialdesk
