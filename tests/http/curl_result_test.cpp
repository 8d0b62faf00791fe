#include <cerrno>

#include <gtest/gtest.h>

#include "http/curl_result.h"

namespace trialdesk {
namespace {

TEST(RequestFailure, LibcurlResultsInPlainCategories) {
    // libcurl's own time-outs (a minute to connect, half a minute without a
    // byte) and unresolvable names cannot be made on the loopback within a
    // test's time: their codes are read here.
    const struct {
        const char* intent;
        CURLcode code;
        long os_errno;
        RequestFailure failure;
    } cases[] = {
        {"done", CURLE_OK, 0, RequestFailure::none},
        {"refused connect", CURLE_COULDNT_CONNECT, ECONNREFUSED, RequestFailure::refused},
        {"connect that timed out in the system", CURLE_COULDNT_CONNECT, ETIMEDOUT, RequestFailure::timed_out},
        {"unreachable network", CURLE_COULDNT_CONNECT, ENETUNREACH, RequestFailure::other},
        {"connect or answer past libcurl's time-outs", CURLE_OPERATION_TIMEDOUT, 0, RequestFailure::timed_out},
        {"unknown host", CURLE_COULDNT_RESOLVE_HOST, 0, RequestFailure::host_not_found},
        {"unknown proxy", CURLE_COULDNT_RESOLVE_PROXY, 0, RequestFailure::host_not_found},
        {"connection broken while reading", CURLE_RECV_ERROR, ECONNRESET, RequestFailure::other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        EXPECT_EQ(request_failure(c.code, c.os_errno), c.failure);
    }
}

}  // namespace
}  // namespace trialdesk
