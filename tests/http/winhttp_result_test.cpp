#include <windows.h>
#include <winhttp.h>

#include <gtest/gtest.h>

#include "http/winhttp_result.h"

namespace trialdesk {
namespace {

TEST(RequestFailure, WinHttpErrorsInPlainCategories) {
    // WinHTTP's own time-outs (a minute to connect, half a minute without a
    // byte) and unresolvable names cannot be made on the loopback within a
    // test's time: their codes are read here.
    const struct {
        const char* intent;
        DWORD error;
        RequestFailure failure;
    } cases[] = {
        {"done", ERROR_SUCCESS, RequestFailure::none},
        {"refused or unreachable connect", ERROR_WINHTTP_CANNOT_CONNECT, RequestFailure::refused},
        {"connect or answer past WinHTTP's time-outs", ERROR_WINHTTP_TIMEOUT, RequestFailure::timed_out},
        {"unknown host or proxy", ERROR_WINHTTP_NAME_NOT_RESOLVED, RequestFailure::host_not_found},
        {"connection broken while reading", ERROR_WINHTTP_CONNECTION_ERROR, RequestFailure::other},
        {"no HTTP in the answer", ERROR_WINHTTP_INVALID_SERVER_RESPONSE, RequestFailure::other},
        {"TLS failed", ERROR_WINHTTP_SECURE_FAILURE, RequestFailure::other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        EXPECT_EQ(request_failure(c.error), c.failure);
    }
}

}  // namespace
}  // namespace trialdesk
