#pragma once

#include "text/gbk_text.h"

namespace trialdesk {

// Whether an address taken from a page may go to the system's browser
// launcher as it stands. The launcher builds a command line from it (on
// Windows the registered browser's "%1"), so a quote, a blank, a backslash
// or a control byte inside it could end the argument and add arguments of
// the page's choosing. Only a well-formed http or https URL passes: the
// scheme, "//", a host of letters, digits, "-" and "." (or an IPv6 literal
// in brackets), an optional port, then only the characters RFC 3986 allows
// in a URI, each "%" before two hexadecimal digits. No user name before
// the host: "http://bank.example@elsewhere/" is a disguise, never a page of
// the service. Anything else is refused, not repaired: an address that
// opened a page other than the one shown would mislead more than one that
// does not open.
bool is_openable_web_address(const GbkText& url);

}  // namespace trialdesk
