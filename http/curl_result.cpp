#include "http/curl_result.h"

#include <cerrno>

namespace trialdesk {

bool setup_succeeded(CURLcode code) {
    return code == CURLE_OK;
}

bool setup_succeeded(CURLUcode code) {
    return code == CURLUE_OK;
}

ExchangeOutcome exchange_outcome(CURLcode code) {
    // Every other code, CURLE_PARTIAL_FILE and CURLE_OPERATION_TIMEDOUT
    // among them, ends the exchange before a whole response was read.
    return code == CURLE_OK ? ExchangeOutcome::answered : ExchangeOutcome::broken;
}

RequestFailure request_failure(CURLcode code, long os_errno) {
    switch (code) {
    case CURLE_OK:
        return RequestFailure::none;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return RequestFailure::host_not_found;
    case CURLE_OPERATION_TIMEDOUT:
        return RequestFailure::timed_out;
    case CURLE_COULDNT_CONNECT:
        // libcurl has one code for every failed connect; the system's
        // error tells a refusal from an unreachable network.
        if (os_errno == ECONNREFUSED) return RequestFailure::refused;
        if (os_errno == ETIMEDOUT) return RequestFailure::timed_out;
        return RequestFailure::other;
    default:
        return RequestFailure::other;
    }
}

}  // namespace trialdesk
