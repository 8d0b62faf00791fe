#pragma once

#include <chrono>

#include <curl/curl.h>

#include "http/hop.h"
#include "http/request_failure.h"

namespace trialdesk {

// Runs the transfer that `easy` is set up for until it ends, the deadline
// passes or requests are abandoned, whichever comes first. The easy handle
// is driven through a multi handle of its own, so that the wait for the
// network can be woken at once by abandon_requests(). A transfer that
// starts after the abandonment, or after its deadline, sends nothing.
// `failure` tells why a transfer brought no answer: the deadline is a time-out.
TransferEnd run_transfer(CURL* easy, std::chrono::steady_clock::time_point deadline, RequestFailure& failure);

}  // namespace trialdesk
