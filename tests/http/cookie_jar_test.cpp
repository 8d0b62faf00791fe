/*
 * Tests the cookie jar, first through merge_cookies' rules, then through http_request in jar mode
 * against local raw servers. In jar mode a request sends the jar's text as its last header line
 * and merges the answer's cookies back. It holds the jar's guard for the whole exchange, so a
 * second request on the same jar waits only within its own time limit, and concurrent requests
 * never lose a merge. Only the host and port the request was made for receive the Cookie line or
 * may change the jar.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "http/cookie_jar.h"
#include "http/http_request.h"
#include "support/gbk_print.h"
#include "support/raw_server.h"
#include "support/wire_platform.h"

namespace trialdesk {
namespace {

using namespace std::chrono_literals;
using test_support::http_response;
using test_support::RawReply;
using test_support::RawServer;

// Fresh items come first, followed by the old items whose names no fresh item uses; a value of
// "deleted" removes the name. A jar of "a=1; b=2" merged with "b=3" gives "b=3; a=1".
TEST(MergeCookies, Cases) {
    const struct {
        const char* intent;
        const char* jar;
        const char* fresh;
        const char* merged;
    } cases[] = {
        {"into an empty jar", "", "a=1; b=2", "a=1; b=2"},
        {"nothing fresh", "a=1; b=2", "", "a=1; b=2"},
        {"both empty", "", "", ""},
        {"fresh value first, replacing the old", "a=1; b=2", "b=3", "b=3; a=1"},
        {"deletion removes the old", "a=1; b=2", "a=deleted", "b=2"},
        {"deletion mark in the jar goes", "a=deleted; b=2", "", "b=2"},
        {"first of old namesakes survives", "a=1; a=2", "", "a=1"},
        {"exact fresh repeats dropped", "x=1", "a=1; a=1", "a=1; x=1"},
        {"fresh namesakes both stay", "x=1", "a=1; a=2", "a=1; a=2; x=1"},
        {"names differ by letter case", "a=1", "A=2", "A=2; a=1"},
        {"blanks and a trailing separator", "a = 1 ;b=2;", "", "a=1; b=2"},
        {"blanks inside values go too", "s=x y", "", "s=xy"},
        {"full-width blanks go too", "s=x\xA1\xA1y", "", "s=xy"},
        {"item without =", "a=1", "flag", "flag; a=1"},
        {"empty item between separators stays", "", "a=1; ; b=2", "a=1; ; b=2"},
        {"and stays on the next merge", "a=1; ; b=2", "", "a=1; ; b=2"},
        {"two-byte characters in values", "n=\xC4\xE3\xBA\xC3", "m=\xB0\x41", "m=\xB0\x41; n=\xC4\xE3\xBA\xC3"},
        // A value of UTF-8 text can end in an odd byte of 0x80 or above; the
        // separator behind it is still a separator.
        {"a value ending in a lone high byte keeps its neighbour apart", "n=\xE4\xB8\xAD; sid=S1", "sid=S2",
         "sid=S2; n=\xE4\xB8\xAD"},
        {"and a deletion still reaches its neighbour", "n=\xB0; sid=S1", "sid=deleted", "n=\xB0"},
        {"exact repeats behind such a value go", "", "m=\xB0; m=\xB0; k=1", "m=\xB0; k=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        GbkText jar = ascii(c.jar);
        EXPECT_EQ(merge_cookies(jar, ascii(c.fresh)), ascii(c.merged));
        // merge_cookies returns the merged text and also stores it in the jar it was given.
        EXPECT_EQ(jar, ascii(c.merged));
    }
}

TEST(MergeCookies, DuplicatesAndNames) {
    // drop_duplicate_items keeps the first copy of each exact item. cookie_name trims blanks and
    // ends at the first '=', so " a =1=2" gives "a".
    EXPECT_EQ(drop_duplicate_items(ascii("a; b; a"), ascii("; ")), ascii("a; b"));
    EXPECT_EQ(drop_duplicate_items(ascii("a; a"), ascii("; ")), ascii("a"));
    EXPECT_EQ(drop_duplicate_items(ascii(""), ascii("; ")), ascii(""));
    EXPECT_EQ(cookie_name(ascii(" a =1=2")), ascii("a"));
    EXPECT_EQ(cookie_name(ascii(" flag ")), ascii("flag"));
    EXPECT_EQ(cookie_name(ascii("=v")), ascii(""));
}

// Requests in jar mode against a server that sets the cookies it is told to.
class JarMode : public ::testing::Test {
protected:
    // gtest makes a new fixture for each test, so every test starts with an empty jar.
    SessionCookieJar jar;

    // Seeds the jar through a JarSession that ends when the function returns, with no request
    // made.
    void fill_jar(const char* cookies) {
        JarSession session(jar);
        session.merge(ascii(cookies));
    }

    // Gives the Cookie header line without its CR LF, or an empty string when there is none.
    // Requiring the CR LF in front matches the name only at the start of a line.
    static std::string cookie_line_of(const std::string& request) {
        const auto at = request.find("\r\nCookie: ");
        if (at == std::string::npos) return {};
        return request.substr(at + 2, request.find("\r\n", at + 2) - at - 2);
    }
};

TEST_F(JarMode, SendsTheJarLastAndMergesTheAnswer) {
    fill_jar("s=1; t=2");
    // The answer uses two spellings of Set-Cookie, and both must be merged.
    RawServer server{RawReply{http_response("200 OK", "Set-Cookie: s=9; path=/\r\nset-cookie: u=3\r\n", "ok")}};
    const std::string url = server.url("/j");
    GbkText fresh;
    EXPECT_EQ(http_request(ascii(url), {.cookies = &jar, .new_cookies = &fresh}), (ByteBuffer{'o', 'k'}));
    // fresh holds this answer's cookies only. The jar puts them first and keeps t=2 behind them,
    // while s=1 is replaced.
    EXPECT_EQ(fresh, ascii("s=9; u=3"));
    EXPECT_EQ(jar.text(), ascii("s=9; u=3; t=2"));
    ASSERT_TRUE(server.wait_for_requests(1));
    // The Cookie line is the last header before the blank line and carries the jar as it was
    // before this answer's merge.
    EXPECT_TRUE(server.requests().at(0).ends_with("Referer: " + url +
                                                  "\r\nAccept-Language: zh-cn\r\n"
                                                  "Content-Type: application/x-www-form-urlencoded\r\n"
                                                  "Cookie: s=1; t=2\r\n\r\n"));
}

TEST_F(JarMode, EmptyJarSendsNoCookieLineYetMerges) {
    RawServer server{RawReply{http_response("200 OK", "Set-Cookie: a=1\r\nSet-Cookie: b=2\r\n", "")}};
    http_request(ascii(server.url()), {.cookies = &jar});
    EXPECT_EQ(jar.text(), ascii("a=1; b=2"));
    ASSERT_TRUE(server.wait_for_requests(1));
    // With an empty jar, no line of the request contains "Cookie".
    EXPECT_EQ(server.requests().at(0).find("Cookie"), std::string::npos);
}

// Neither a server that cannot be reached nor an answer cut off mid-body merges its a=deleted.
// fresh is cleared to empty rather than left as it was.
TEST_F(JarMode, FailedExchangesStillMergeAndLeaveTheGuardFree) {
    fill_jar("a=1; b=2");
    const std::string head = "HTTP/1.1 200 OK\r\nSet-Cookie: a=deleted\r\nContent-Length: 10\r\n\r\n";
    RawServer closes_mid_body{RawReply{.bytes = head + "abc"}};
    std::string unreachable;
    {
        // The server is destroyed at the end of this block, leaving a URL with nothing behind it.
        const RawServer gone{RawReply{}};
        unreachable = gone.url();
    }
    for (const std::string& url : {unreachable, closes_mid_body.url()}) {
        SCOPED_TRACE(url);
        GbkText fresh = ascii("unwritten");
        http_request(ascii(url), {.cookies = &jar, .new_cookies = &fresh});
        EXPECT_EQ(fresh, GbkText());
        EXPECT_EQ(jar.text(), ascii("a=1; b=2"));
    }
    ASSERT_TRUE(closes_mid_body.wait_for_requests(1));
    // The cut-off request still carried the whole jar, after the failed first request had let the
    // guard go.
    EXPECT_EQ(cookie_line_of(closes_mid_body.requests().at(0)), "Cookie: a=1; b=2");
}

// A first answer's cookies must never place a header line of their own in the second request.
TEST_F(JarMode, NoAnswerCanAddALineToALaterRequest) {
    const struct {
        const char* intent;
        std::string set_cookie_lines;
        const char* jar;
    } cases[] = {
        {"a value ending in a three-byte UTF-8 character", "Set-Cookie: n=\xE4\xB8\xAD\r\nX-Evil: injected\r\n",
         "n=\xE4\xB8\xAD"},
        {"a bare CR inside a value", "Set-Cookie: a=1\rX-Evil: injected\r\n", ""},
        {"a bare CR inside a value with attributes", "Set-Cookie: a=1\rX-Evil: injected; path=/\r\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        SessionCookieJar fresh_jar;
        RawServer server{[&](std::size_t index, const std::string&) {
            return RawReply{http_response("200 OK", index == 0 ? c.set_cookie_lines : "", "")};
        }};
        http_request(ascii(server.url("/first")), {.cookies = &fresh_jar});
        EXPECT_EQ(fresh_jar.text(), ascii(c.jar));
        http_request(ascii(server.url("/second")), {.cookies = &fresh_jar});
        ASSERT_TRUE(server.wait_for_requests(2));
        const std::string later = server.requests().at(1);
        EXPECT_EQ(later.find("X-Evil"), std::string::npos) << later;
        // Where high bytes cannot reach the server on this platform, only the absence of the
        // injected line is checked.
        if (test_support::holds_high_byte(c.jar) && !test_support::high_bytes_reach_the_server()) continue;
        // An empty expected jar means the second request carries no Cookie line at all.
        EXPECT_EQ(cookie_line_of(later), *c.jar ? "Cookie: " + std::string(c.jar) : "");
    }
}

TEST_F(JarMode, RedirectsKeepTheSessionWithTheFirstHostAndPort) {
    // libcurl hands a Cookie line of its own header list to the place the
    // request was made for only, never to another host or port it is sent
    // on to; and only that place's answer may change the jar, or a service
    // that redirects to a hostile host would let it plant the session.
    RawServer target{RawReply{http_response("200 OK", "Set-Cookie: sid=PLANTED; path=/\r\n", "there")}};
    const struct {
        const char* intent;
        std::string from_host;
        std::string to_url;
        bool same_place;
    } cases[] = {
        {"another port", "127.0.0.1", target.url("/t"), false},
        {"another host name", "a.localhost", target.url_on("b.localhost", "/t"), false},
        {"same host and port", "127.0.0.1", "/same", true},
        {"same host and port, the host in other letters", "a.localhost", "http://A.LOCALHOST:{port}/same", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        SessionCookieJar own_jar;
        {
            JarSession filling(own_jar);
            filling.merge(ascii("sid=GOOD"));
        }
        // target is shared by every case, so this case's request is found at the index after those
        // already seen.
        const std::size_t target_seen = target.requests().size();
        RawServer origin{[&](std::size_t, const std::string& request) {
            if (request.starts_with("GET /same ")) {
                return RawReply{http_response("200 OK", "Set-Cookie: sid=NEW\r\n", "there")};
            }
            std::string location = c.to_url;
            if (const auto at = location.find("{port}"); at != std::string::npos) {
                // {port} becomes the origin's own port, so the URL differs from the origin only in
                // the host's letter case.
                location.replace(at, 6, std::to_string(origin.port()));
            }
            return RawReply{http_response("302 Found", "Location: " + location + "\r\n", "")};
        }};
        GbkText fresh = ascii("unwritten");
        GbkText headers;
        EXPECT_EQ(http_request(ascii(origin.url_on(c.from_host, "/o")),
                               {.cookies = &own_jar, .new_cookies = &fresh, .response_headers = &headers}),
                  (ByteBuffer{'t', 'h', 'e', 'r', 'e'}));
        const auto at_origin = origin.requests();
        // The first request always carries the jar, whatever happens to the redirect.
        EXPECT_EQ(cookie_line_of(at_origin.at(0)), "Cookie: sid=GOOD");
        const std::string followed = c.same_place ? at_origin.at(1) : target.requests().at(target_seen);
        // The redirect target gets the jar only when it is the same host and port.
        EXPECT_EQ(cookie_line_of(followed), c.same_place ? "Cookie: sid=GOOD" : "");

        // The planted sid from another place changes neither the jar nor fresh; a same-place
        // answer replaces GOOD with NEW.
        EXPECT_EQ(own_jar.text(), ascii(c.same_place ? "sid=NEW" : "sid=GOOD"));
        EXPECT_EQ(fresh, c.same_place ? ascii("sid=NEW") : GbkText());
        // The answer's header block is given as it came, cookie and all.
        EXPECT_NE(headers.bytes().find(c.same_place ? "Set-Cookie: sid=NEW" : "Set-Cookie: sid=PLANTED"),
                  std::string::npos);
    }
}

TEST_F(JarMode, ARequestWaitsForTheJarOnlyWithinItsOwnTimeLimit) {
    fill_jar("s=1");
    // The first request's answer stalls until released; it sets a=2.
    const std::string held_answer = http_response("200 OK", "Set-Cookie: a=2\r\n", "first");
    // This server stalls its answer until release() is called, which keeps the first request and
    // its hold on the jar going.
    RawServer held{RawReply{.bytes = held_answer, .stall_at = 10}};
    RawServer other{RawReply{http_response("200 OK", "Set-Cookie: b=3\r\n", "other")}};
    // The first request runs on its own thread and takes the jar's guard there.
    auto first = std::async(std::launch::async, [&] {
        // Its limit ends the test should the second request wait for it.
        return http_request(ascii(held.url("/first")), {.cookies = &jar, .time_limit = 10s});
    });
    ASSERT_TRUE(held.wait_for_stall());

    // The jar's guard stays taken for the first exchange; the second
    // request gives up at its own limit without sending a byte.
    RequestFailure failure = RequestFailure::none;
    GbkText fresh = ascii("unwritten");
    GbkText headers = ascii("unwritten");
    const ByteBuffer second =
        http_request(ascii(other.url("/second")), {.cookies = &jar,
                                                   .new_cookies = &fresh,
                                                   .response_headers = &headers,
                                                   .time_limit = 300ms,
                                                   .failure = &failure});
    // Checked right after the second request returns: the first is still pending, so the second
    // gave up at its own 300 ms and did not wait for the first.
    const bool first_still_held = first.wait_for(0s) == std::future_status::timeout;
    held.release();
    EXPECT_TRUE(first_still_held);
    EXPECT_EQ(failure, RequestFailure::jar_busy);
    EXPECT_TRUE(second.empty());
    // On jar_busy, neither output is written, so both keep "unwritten".
    EXPECT_EQ(fresh, ascii("unwritten"));
    EXPECT_EQ(headers, ascii("unwritten"));

    EXPECT_EQ(first.get(), (ByteBuffer{'f', 'i', 'r', 's', 't'}));
    // The busy request sent nothing, and the held server saw only the first request.
    EXPECT_TRUE(other.requests().empty());
    EXPECT_EQ(held.requests().size(), 1u);
    // Only a=2 from the first answer went in; the busy request's b=3 was never fetched.
    EXPECT_EQ(jar.text(), ascii("a=2; s=1"));  // the first's merge alone

    // With the guard free again, the next request sends the merged jar.
    EXPECT_EQ(http_request(ascii(other.url("/third")), {.cookies = &jar, .failure = &failure}),
              (ByteBuffer{'o', 't', 'h', 'e', 'r'}));
    EXPECT_EQ(failure, RequestFailure::none);
    ASSERT_EQ(other.requests().size(), 1u);
    EXPECT_TRUE(other.requests()[0].starts_with("GET /third "));
    EXPECT_EQ(cookie_line_of(other.requests()[0]), "Cookie: a=2; s=1");
    // The third answer's b=3 is merged in front of the first answer's merge.
    EXPECT_EQ(jar.text(), ascii("b=3; a=2; s=1"));
}

// Each of 2 × 12 = 24 requests on two threads must see every merge made before it.
TEST_F(JarMode, TwoThreadsNeverLoseAMerge) {
    // Each answer sets a cookie named after its place in the order of
    // arrival. Held from reading the jar to storing the merge, the guard
    // makes every request carry exactly the cookies of all before it.
    constexpr std::size_t kPerThread = 12;
    RawServer server{[](std::size_t index, const std::string&) {
        return RawReply{http_response("200 OK", "Set-Cookie: c" + std::to_string(index) + "=v\r\n", "")};
    }};
    auto run = [&] {
        for (std::size_t i = 0; i < kPerThread; ++i) http_request(ascii(server.url()), {.cookies = &jar});
    };
    std::thread first(run);
    std::thread second(run);
    first.join();
    second.join();

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2 * kPerThread);
    std::string expected_jar;
    for (std::size_t k = 0; k < requests.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(cookie_line_of(requests[k]), expected_jar.empty() ? "" : "Cookie: " + expected_jar);
        // Request k's answer sets ck=v, and the merge puts it in front, so after three requests
        // the jar reads "c2=v; c1=v; c0=v", which is exactly what request 3 must send.
        expected_jar = "c" + std::to_string(k) + "=v" + (expected_jar.empty() ? "" : "; " + expected_jar);
    }
    EXPECT_EQ(jar.text(), ascii(expected_jar));
}

}  // namespace
}  // namespace trialdesk
