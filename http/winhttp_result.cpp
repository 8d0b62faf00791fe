#include "http/winhttp_result.h"

#include <winhttp.h>

namespace trialdesk {

RequestFailure request_failure(DWORD error) {
    switch (error) {
    case ERROR_SUCCESS:
        return RequestFailure::none;
    // WinHTTP has one code for every failed connect, refused or not: on the
    // loopback and in practice it is a refusal.
    case ERROR_WINHTTP_CANNOT_CONNECT:
        return RequestFailure::refused;
    case ERROR_WINHTTP_TIMEOUT:
        return RequestFailure::timed_out;
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
        return RequestFailure::host_not_found;
    default:
        return RequestFailure::other;
    }
}

}  // namespace trialdesk
