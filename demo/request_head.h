#pragma once

#include <string>

#include "demo/http_message.h"

namespace trialdesk::demo {

// A request's head as the HTTP parser gives it: the request line's three
// parts and the header lines, values without blanks at either end.
struct RequestHead {
    std::string method;
    std::string target;
    int version = 11;  // 10 for HTTP/1.0, 11 for HTTP/1.1
    HeaderLines lines;
};

// Fills `request` from `head` the way the service has always read requests:
// the target without its fragment, the path before the first "?" decoded,
// the query's fields, header values percent-decoded. 0 when the request may
// go on, else the status that refuses it: 414 for a request line over 8 KB,
// 400 for an unknown method or version, a target with a second "?" or a
// header line over 8 KB.
int read_request_head(const RequestHead& head, Request& request);

// Adds the fields of an application/x-www-form-urlencoded body to the
// request's fields, behind those of the query, for the methods that carry a
// body. 0, or 413 for such a body over 8 KB.
int read_form_body(Request& request);

}  // namespace trialdesk::demo
