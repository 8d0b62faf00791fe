#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

#include "http/http_request.h"
#include "support/gbk_print.h"
#include "support/raw_server.h"

namespace trialdesk {
namespace {

using namespace std::chrono_literals;
using test_support::http_response;
using test_support::RawReply;
using test_support::RawServer;

// An answer that keeps coming for a minute, a byte every 20 ms: never slow
// enough for the stall bound, never done. `head` goes before the body.
RawReply trickled(const std::string& status, const std::string& head = "") {
    return RawReply{.bytes = http_response(status, head, std::string(3000, 'x')), .trickle = 20ms};
}

TEST(TimeLimit, EndsAnAnswerThatNeverStopsComing) {
    RawServer server{trickled("200 OK", "Set-Cookie: t=1\r\n")};
    GbkText cookies = ascii("unwritten");
    GbkText headers = ascii("unwritten");
    const ByteBuffer body = http_request(
        ascii(server.url()), {.new_cookies = &cookies, .response_headers = &headers, .time_limit = 1500ms});
    EXPECT_LT(body.size(), 3000u);  // at most what arrived in time
    // A broken exchange: no header block, so no cookie either.
    EXPECT_EQ(headers, GbkText());
    EXPECT_EQ(cookies, GbkText());
    EXPECT_TRUE(server.wait_for_hang_up());
}

TEST(TimeLimit, CoversEveryRedirectOfTheRequest) {
    // Each answer redirects to the next place and takes about two seconds;
    // the limit is shorter than two of them together.
    RawServer server{[](std::size_t index, const std::string&) {
        if (index == 4) return RawReply{http_response("200 OK", "", "final")};
        return RawReply{.bytes = http_response("302 Found", "Location: /" + std::to_string(index + 1) + "\r\n",
                                               std::string(40, 'r')),
                        .trickle = 20ms};
    }};
    const ByteBuffer body = http_request(ascii(server.url()), {.time_limit = 3000ms});
    EXPECT_EQ(std::string(body.begin(), body.end()), "");
    EXPECT_TRUE(server.wait_for_hang_up());
    EXPECT_LT(server.requests().size(), 4u);
}

// Every test that abandons gives the requests back to the tests after it.
class Abandonment : public ::testing::Test {
protected:
    ~Abandonment() override { allow_requests(); }
};

TEST_F(Abandonment, EndsTheRequestInFlightAndEveryLaterOne) {
    RawServer slow{trickled("200 OK", "Set-Cookie: late=1\r\n")};
    SessionCookieJar jar;
    {
        JarSession session(jar);
        session.merge(ascii("a=1"));
    }
    RequestFailure failure = RequestFailure::none;
    auto pending = std::async(std::launch::async, [&] {
        GbkText fresh = ascii("unwritten");
        ByteBuffer body =
            http_request(ascii(slow.url()), {.cookies = &jar, .new_cookies = &fresh, .failure = &failure});
        return std::make_pair(std::move(body), fresh);
    });
    ASSERT_TRUE(slow.wait_for_requests(1));
    abandon_requests();
    const auto [body, fresh] = pending.get();
    EXPECT_TRUE(body.empty());
    EXPECT_EQ(fresh, GbkText());
    // Cut off by the program, not refused by the service: its answer is unknown.
    EXPECT_EQ(failure, RequestFailure::abandoned);
    EXPECT_EQ(jar.text(), ascii("a=1"));  // merged as after a broken exchange
    EXPECT_TRUE(slow.wait_for_hang_up()) << "the connection is closed at once";

    // A request made after the close never reaches its server, and gives
    // the jar's guard back.
    RawServer fast{RawReply{http_response("200 OK", "Set-Cookie: b=2\r\n", "ok")}};
    GbkText headers = ascii("unwritten");
    EXPECT_TRUE(http_request(ascii(fast.url("/later")),
                             {.cookies = &jar, .response_headers = &headers, .failure = &failure})
                    .empty());
    EXPECT_EQ(headers, GbkText());
    EXPECT_EQ(failure, RequestFailure::abandoned);
    EXPECT_EQ(jar.text(), ascii("a=1"));

    allow_requests();
    EXPECT_EQ(http_request(ascii(fast.url("/again")), {.cookies = &jar}), (ByteBuffer{'o', 'k'}));
    EXPECT_EQ(jar.text(), ascii("b=2; a=1"));
    ASSERT_TRUE(fast.wait_for_requests(1));
    const auto requests = fast.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].starts_with("GET /again HTTP/1.1\r\n"));
}

TEST_F(Abandonment, WakesARequestWhoseServerSendsNothing) {
    RawServer silent{RawReply{.bytes = http_response("200 OK", "", "late"), .stall_at = 0}};
    auto pending = std::async(std::launch::async, [&] { return http_request(ascii(silent.url())); });
    ASSERT_TRUE(silent.wait_for_stall());
    abandon_requests();
    // Nothing arrives to wake the request: only the abandonment can end it
    // before the stall bound (30 s) does.
    const bool ended = pending.wait_for(10s) == std::future_status::ready;
    silent.release();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(pending.get().empty());
}

TEST_F(Abandonment, EndsARequestStalledInTheMiddleOfItsBody) {
    // Part of the body arrives, then nothing: the request is waiting to read
    // more when the program closes. The rest comes after the request has
    // gone, into a connection that is no longer read.
    const std::string answer = http_response("200 OK", "", std::string(20000, 'b'));
    RawServer stalled{RawReply{.bytes = answer, .stall_at = answer.size() - 12000}};
    auto pending = std::async(std::launch::async, [&] { return http_request(ascii(stalled.url())); });
    ASSERT_TRUE(stalled.wait_for_stall());
    abandon_requests();
    const bool ended = pending.wait_for(10s) == std::future_status::ready;
    stalled.release();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(pending.get().empty());

    allow_requests();
    RawServer fast{RawReply{http_response("200 OK", "", "ok")}};
    EXPECT_EQ(http_request(ascii(fast.url())), (ByteBuffer{'o', 'k'}));
}

}  // namespace
}  // namespace trialdesk
