#pragma once

namespace trialdesk {

// Why a request brought no answer, for callers that tell the user why.
enum class RequestFailure {
    none,            // a whole response arrived, whatever its status code
    refused,         // nothing accepts connections at that address and port
    timed_out,       // the connection or the answer took too long
    host_not_found,  // the host name does not resolve
    other,           // any other failure: a broken connection, a URL refused before sending
};

}  // namespace trialdesk
