#pragma once

namespace trialdesk {

// Why a request brought no answer, for callers that tell the user why.
enum class RequestFailure {
    none,            // a whole response arrived, whatever its status code
    refused,         // nothing accepts connections at that address and port
    timed_out,       // the connection or the answer took too long
    host_not_found,  // the host name does not resolve
    other,           // any other failure: a broken connection, an answer cut short
    unusable_url,    // the URL or the proxy text cannot be requested (a blank, a control byte): nothing was sent
    too_large,       // the body grew past kMaxBodyBytes: the transfer was ended there
    jar_busy,        // another request held the session cookie jar for the whole time limit: nothing was sent
    abandoned,       // the program is closing (abandon_requests): cut off, so whether the service got it is unknown
};

}  // namespace trialdesk
