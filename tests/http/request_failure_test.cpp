/*
 * Checks the failure category that http_request writes through its options for each way a local
 * raw server can end an exchange: a plain answer, a port nobody listens on, a silent drop, a
 * cut-off header block, a URL rejected before sending, and a stall past the time limit. Each case
 * makes one request through failure_of and compares the category it gets back.
 */
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "http/http_request.h"
#include "support/raw_server.h"

namespace trialdesk {
namespace {

using test_support::http_response;
using test_support::RawReply;
using test_support::RawServer;

RequestFailure failure_of(const std::string& url, std::chrono::milliseconds time_limit = kWorkerTimeLimit) {
    // No case below expects this: a routine that leaves it unwritten fails.
    RequestFailure failure = RequestFailure::host_not_found;
    http_request(ascii(url), {.time_limit = time_limit, .failure = &failure});
    return failure;
}

TEST(RequestFailure, TheRequestTellsWhyNothingCameBack) {
    const RawServer answering{RawReply{http_response("404 Not Found", "", "no such page")}};
    const RawServer dropping{RawReply{.drop = true}};
    const RawServer cut_short{RawReply{"HTTP/1.1 200 OK\r\nContent-Le"}};
    RawServer stalling{RawReply{.bytes = http_response("200 OK", "", "late"), .stall_at = 10}};
    std::string refused;
    {
        // The server is destroyed when this block ends, so nothing listens on its port any more
        // and a connect to the kept URL is refused.
        const RawServer gone{RawReply{}};
        refused = gone.url("/");
    }
    const struct {
        const char* intent;
        std::string url;
        RequestFailure failure;
        // Cases that leave this out use the default worker limit; only the stalling case sets a
        // short 200 ms bound.
        std::chrono::milliseconds time_limit = kWorkerTimeLimit;
    } cases[] = {
        {"an answer, even a 404, is no failure", answering.url("/missing"), RequestFailure::none},
        {"nothing listens on the port", refused, RequestFailure::refused},
        {"the server closes without a word", dropping.url("/"), RequestFailure::other},
        {"the header block is cut off", cut_short.url("/"), RequestFailure::other},
        {"a URL holding a blank is never sent", answering.url("/a b"), RequestFailure::unusable_url},
        {"a URL holding CR LF is never sent", answering.url("/a\r\nX-Evil: 1"), RequestFailure::unusable_url},
        {"the answer stalls past the request's time limit", stalling.url("/"), RequestFailure::timed_out,
         std::chrono::milliseconds(200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        EXPECT_EQ(failure_of(c.url, c.time_limit), c.failure);
    }
    // The stalling server is released only after every case has run, so its held connection cannot
    // end the stalled request before the 200 ms limit does.
    stalling.release();
}

}  // namespace
}  // namespace trialdesk
