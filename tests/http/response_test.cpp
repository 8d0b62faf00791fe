/*
 * Tests http_request end to end against a RawServer on the loopback, which answers with scripted
 * raw bytes and records each request it receives. fetch points the request's two text outputs into
 * an Outcome, so each test checks the body, the rewritten header block and the joined cookie
 * string from one value. The cases cover plain answers, redirects, broken or unreachable
 * exchanges, odd and oversized headers, chunked trailers, and a capped body. They also cover a
 * server that stalls mid-reply until the test releases it, which must happen after the request has
 * returned.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>

#include "http/http_request.h"
#include "support/gbk_print.h"
#include "support/raw_server.h"
#include "support/wire_platform.h"

namespace trialdesk {
namespace {

using test_support::http_response;
using test_support::RawReply;
using test_support::RawServer;

// Copies every byte, zero bytes included, so body comparisons see exactly what arrived.
std::string text_of(const ByteBuffer& body) {
    return std::string(body.begin(), body.end());
}

// What one request gave back; the outputs start out as a marker, so that
// a test sees whether they were written.
struct Outcome {
    std::string body;
    GbkText new_cookies = ascii("unwritten");
    GbkText response_headers = ascii("unwritten");
};

// options is taken by value so that a caller's designated initialisers combine with the two output
// pointers set here. The pointers aim into the local out, and http_request has returned before out
// is.
Outcome fetch(const std::string& url, HttpRequestOptions options = {}) {
    Outcome out;
    options.new_cookies = &out.new_cookies;
    options.response_headers = &out.response_headers;
    out.body = text_of(http_request(ascii(url), options));
    return out;
}

// A port on 127.0.0.1 that nothing listens on: the server is gone again.
std::string refused_url() {
    // gone lives only inside this function; url has already copied its port into the returned
    // string.
    const RawServer gone{RawReply{}};
    return gone.url("/");
}

TEST(Response, SetCookieLinesAreCapturedAndRewritten) {
    // The two header names differ in letter case. The expected block shows both written as
    // Set-Cookie, and the cookie string drops the path attribute and joins the pairs with "; ".
    RawServer server{RawReply{http_response("200 OK", "set-cookie: a=1; path=/\r\nSet-Cookie: b=2\r\n", "body")}};
    const Outcome out = fetch(server.url());
    EXPECT_EQ(out.body, "body");
    EXPECT_EQ(out.new_cookies, ascii("a=1; b=2"));
    // The block ends with the last header's CRLF, not with a blank line, and it holds a
    // Content-Length line that the given headers lack.
    EXPECT_EQ(out.response_headers,
              ascii("HTTP/1.1 200 OK\r\nSet-Cookie: a=1; path=/\r\nSet-Cookie: b=2\r\nContent-Length: 4\r\n"));
}

TEST(Response, StatusCodeIsNeverExamined) {
    // An error status gives back its body and cookies just as a 200 would.
    for (const char* status : {"404 Not Found", "500 Internal Server Error"}) {
        SCOPED_TRACE(status);
        RawServer server{RawReply{http_response(status, "Set-Cookie: e=1\r\n", "oops")}};
        const Outcome out = fetch(server.url());
        EXPECT_EQ(out.body, "oops");
        EXPECT_EQ(out.new_cookies, ascii("e=1"));
    }
}

TEST(Response, WithoutSetCookieTheCookiesAreEmpty) {
    RawServer server{RawReply{http_response("200 OK", "X-A: 1\r\n", "")}};
    const Outcome out = fetch(server.url());
    EXPECT_EQ(out.body, "");
    // An empty GbkText, not the marker, shows that the output is written even when no cookie came.
    EXPECT_EQ(out.new_cookies, GbkText());
    EXPECT_EQ(out.response_headers, ascii("HTTP/1.1 200 OK\r\nX-A: 1\r\nContent-Length: 0\r\n"));
}

// Answers "/next" with the page and anything else with a redirect to it;
// both set a cookie.
class Redirect : public ::testing::Test {
protected:
    // The request index is ignored; only the request line decides. The space after "/next" keeps a
    // longer path such as "/nextpage" from matching.
    RawServer server{[](std::size_t, const std::string& request) {
        if (request.starts_with("GET /next ")) {
            return RawReply{http_response("200 OK", "Set-Cookie: f=2\r\n", "final")};
        }
        return RawReply{http_response("302 Found", "Location: /next\r\nSet-Cookie: r=1\r\n", "moved")};
    }};
};

TEST_F(Redirect, FollowedToTheFinalResponseOnly) {
    const Outcome out = fetch(server.url("/start"));
    EXPECT_EQ(out.body, "final");
    EXPECT_EQ(out.new_cookies, ascii("f=2"));
    EXPECT_EQ(out.response_headers, ascii("HTTP/1.1 200 OK\r\nSet-Cookie: f=2\r\nContent-Length: 5\r\n"));
    // Two requests reach the server, yet only the final 200's headers and cookie are reported; the
    // 302's r=1 is not carried over.
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[1].starts_with("GET /next HTTP/1.1\r\n"));
}

TEST_F(Redirect, NotFollowedWhenToldNot) {
    // With no_redirect the 302 itself is the result, and only one request is sent.
    const Outcome out = fetch(server.url("/start"), {.no_redirect = true});
    EXPECT_EQ(out.body, "moved");
    EXPECT_EQ(out.new_cookies, ascii("r=1"));
    EXPECT_EQ(out.response_headers, ascii("HTTP/1.1 302 Found\r\nLocation: /next\r\nSet-Cookie: r=1\r\n"
                                          "Content-Length: 5\r\n"));
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(RedirectToHttps, IsFollowed) {
    // The second server speaks no TLS; that a handshake reached it shows
    // the redirect was followed.
    RawServer secure{RawReply{.drop = true}};
    // The Location uses https and the port of the server that speaks no TLS, so the plain server's
    // redirect sends the client there.
    const std::string location = "https://127.0.0.1:" + std::to_string(secure.port()) + "/s";
    RawServer plain{RawReply{http_response("302 Found", "Location: " + location + "\r\n", "")}};
    const Outcome out = fetch(plain.url());
    EXPECT_EQ(out.body, "");
    // The failed secure exchange leaves the body and the header block empty.
    EXPECT_EQ(out.response_headers, GbkText());
    // The server records what arrives before it drops the connection, so
    // by the time the request has failed the record is there.
    const auto requests = secure.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].starts_with("\x16\x03"));
}

TEST(BadResponse, BrokenExchanges) {
    // The head announces 10 body bytes, so "abcd" is a short body that the first case expects to
    // be kept.
    const std::string head = "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nContent-Length: 10\r\n\r\n";
    const struct {
        const char* intent;
        RawReply reply;
        const char* body;
    } cases[] = {
        {"closed mid-body keeps what arrived", {.bytes = head + "abcd"}, "abcd"},
        {"closed before answering", {.drop = true}, ""},
        {"closed mid-header", {.bytes = "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\n"}, ""},
        {"no HTTP at all", {.bytes = "hello\r\n\r\n"}, ""},
    };
    // Every case expects an empty header block and empty cookies; only the body differs between
    // cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        RawServer server{c.reply};
        const Outcome out = fetch(server.url());
        EXPECT_EQ(out.body, c.body);
        EXPECT_EQ(out.response_headers, GbkText());
        EXPECT_EQ(out.new_cookies, GbkText());
    }
}

TEST(BadResponse, UnreachableHostGivesEmptyResults) {
    const Outcome out = fetch(refused_url());
    EXPECT_EQ(out.body, "");
    EXPECT_EQ(out.response_headers, GbkText());
    EXPECT_EQ(out.new_cookies, GbkText());
}

TEST(BadResponse, BodyBytesArriveAsTheyAre) {
    // Invalid UTF-8, zero bytes and a GBK lead byte without its pair at the end.
    const std::string body("\xFF\xFE\x00<b>\xC0\x80\xE4\xB8\r\n\xB0", 13);
    RawServer server{RawReply{http_response("200 OK", "", body)}};
    EXPECT_EQ(fetch(server.url()).body, body);
}

TEST(BadResponse, HugeHeaderBlockIsReadWhole) {
    std::string filler;
    // Lines run from 54 bytes (i below 10) to 57 bytes (i of 1000 or more), so about 1,800 lines
    // fill the 100 KiB.
    for (int i = 0; filler.size() < 100 * 1024; ++i) {
        filler += "X-Filler-" + std::to_string(i) + ": " + std::string(40, 'f') + "\r\n";
    }
    // The cookies sit before and after the filler, so both ends of the large block must be read.
    RawServer server{RawReply{http_response("200 OK", "Set-Cookie: first=1\r\n" + filler + "Set-Cookie: last=2\r\n",
                                            "ok")}};
    const Outcome out = fetch(server.url());
    EXPECT_EQ(out.body, "ok");
    EXPECT_EQ(out.new_cookies, ascii("first=1; last=2"));
    // The expected block is built as a std::string, so it is compared with the raw bytes.
    EXPECT_EQ(out.response_headers.bytes(), "HTTP/1.1 200 OK\r\nSet-Cookie: first=1\r\n" + filler +
                                                "Set-Cookie: last=2\r\nContent-Length: 2\r\n");
}

TEST(BadResponse, OddHeaderLines) {
    const struct {
        const char* intent;
        std::string response;
        const char* block;
        const char* cookies;
    } cases[] = {
        {"Set-Cookie without value", http_response("200 OK", "Set-Cookie:\r\nSet-Cookie: c=3\r\n", ""),
         "HTTP/1.1 200 OK\r\nSet-Cookie:\r\nSet-Cookie: c=3\r\nContent-Length: 0\r\n", "; c=3"},
        {"lines ended by LF alone", "HTTP/1.1 200 OK\nSET-COOKIE: a=1\nContent-Length: 0\n\n",
         "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nContent-Length: 0\r\n", "a=1"},
        {"an interim 100 Continue is not part of the block",
         "HTTP/1.1 100 Continue\r\nSet-Cookie: early=1\r\n\r\n" + http_response("200 OK", "Set-Cookie: b=2\r\n", ""),
         "HTTP/1.1 200 OK\r\nSet-Cookie: b=2\r\nContent-Length: 0\r\n", "b=2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        // The interim case is found by its status line and skipped on platforms that do not pass
        // over interim answers.
        const bool interim = c.response.starts_with("HTTP/1.1 100 ");
        if (interim && !test_support::interim_answers_are_passed_over()) continue;  // see wire_platform.h
        RawServer server{RawReply{c.response}};
        const Outcome out = fetch(server.url());
        EXPECT_EQ(out.response_headers, ascii(c.block));
        EXPECT_EQ(out.new_cookies, ascii(c.cookies));
    }
}

// The trailer after the zero-size chunk carries a second Set-Cookie, which must not show up in the
// cookies or the block.
TEST(BadResponse, ChunkedTrailersAreNoPartOfTheHeaderBlock) {
    RawServer server{RawReply{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nSet-Cookie: h=1\r\n\r\n"
                              "2\r\nok\r\n0\r\nSet-Cookie: t=1\r\nX-Sum: 9\r\n\r\n"}};
    const Outcome out = fetch(server.url());
    EXPECT_EQ(out.body, "ok");
    EXPECT_EQ(out.response_headers, ascii("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nSet-Cookie: h=1\r\n"));
    EXPECT_EQ(out.new_cookies, ascii("h=1"));
}

TEST(BadResponse, BodyIsCappedAndTheTransferEndsThere) {
    // A body that names its letters by position, so that what comes back
    // shows which bytes it holds.
    const auto pattern = [](std::size_t size) {
        std::string body(size, ' ');
        // Byte i holds 'a' + i % 26; for example byte 27 is 'b'. A returned prefix therefore
        // matches only if its bytes came from the start of the body.
        for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>('a' + i % 26);
        return body;
    };
    const struct {
        const char* intent;
        std::size_t body_size;
        RequestFailure failure;
    } cases[] = {
        {"a body of exactly the cap is kept whole", kMaxBodyBytes, RequestFailure::none},
        {"a byte more ends the transfer with the cap's worth", kMaxBodyBytes + 1, RequestFailure::too_large},
        {"a megabyte more too", kMaxBodyBytes + 1024 * 1024, RequestFailure::too_large},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        const std::string body = pattern(c.body_size);
        const std::string response = http_response("200 OK", "Set-Cookie: big=1\r\n", body);
        // What follows the first byte past the cap waits for a release that
        // comes only after the request: a request that read on would wait
        // there until its time limit and report a time-out.
        const std::size_t past_cap = response.size() - body.size() + kMaxBodyBytes + 1;
        RawServer server{RawReply{.bytes = response, .stall_at = past_cap}};
        // host_not_found is a value no case expects, so the check below shows whether failure was
        // written.
        RequestFailure failure = RequestFailure::host_not_found;
        const Outcome out = fetch(server.url(), {.time_limit = std::chrono::seconds(10), .failure = &failure});
        server.release();
        EXPECT_EQ(failure, c.failure);
        // The body never exceeds kMaxBodyBytes; at the cap or above, exactly the cap's worth comes
        // back.
        EXPECT_EQ(out.body.size(), std::min(c.body_size, kMaxBodyBytes));
        EXPECT_TRUE(body.starts_with(out.body));
        // A body cut at the cap is a broken exchange: no header block, no cookie.
        EXPECT_EQ(out.new_cookies, c.failure == RequestFailure::none ? ascii("big=1") : GbkText());
    }
}

TEST(BadResponse, ShortStallDoesNotEndTheExchange) {
    const std::string response = http_response("200 OK", "", "first half, second half");
    // The stall holds back the last 11 bytes, which are exactly "second half".
    RawServer server{RawReply{.bytes = response, .stall_at = response.size() - 11}};
    // The request runs on its own thread, so this thread can see the stall while the request
    // waits.
    auto pending = std::async(std::launch::async, [&] { return fetch(server.url()); });
    const bool stalled = server.wait_for_stall();
    server.release();  // before any assertion, so the request can always end
    ASSERT_TRUE(stalled);
    // get waits for the request, which can only finish after the release above.
    EXPECT_EQ(pending.get().body, "first half, second half");
}

}  // namespace
}  // namespace trialdesk
