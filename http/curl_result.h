#pragma once

#include <curl/curl.h>

#include "http/request_failure.h"

namespace trialdesk {

// What libcurl's result codes mean for the request routine, in one place.

// While the handle is set up (curl_url_set, curl_easy_setopt): any failure
// means the request cannot be made, and nothing is sent.
bool setup_succeeded(CURLcode code);
bool setup_succeeded(CURLUcode code);

enum class ExchangeOutcome {
    answered,   // a whole response arrived, whatever its status code
    broken,     // resolve, connect or TLS failed, the connection broke or stalled
};

// The result of curl_easy_perform. The handle is never told to fail on HTTP
// errors (CURLOPT_FAILONERROR stays off), so a 404 or 500 is an answer.
ExchangeOutcome exchange_outcome(CURLcode code);

// Why curl_easy_perform failed, from its result and the system's error
// number of the last connect (CURLINFO_OS_ERRNO); none for CURLE_OK.
RequestFailure request_failure(CURLcode code, long os_errno);

}  // namespace trialdesk
