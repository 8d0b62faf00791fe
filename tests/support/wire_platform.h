#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace trialdesk::test_support {

// What the platform's HTTP library puts on the wire, or takes from it, that
// the tests of the request routine must allow for: libcurl on Linux
// (wire_platform_curl.cpp), WinHTTP on Windows (wire_platform_winhttp.cpp).
// Each difference is named here once, with its reason.

// A header line with an empty value, as it reaches the server: "Name:"
// from libcurl; "Name: " from WinHTTP, which writes every line it is given
// as its name, ": " and its value.
std::string empty_header_line(std::string_view name);

// Whether bytes of 0x80 and above in the request line's path and in header
// lines reach the server as they stand. With libcurl they do, and with
// WinHTTP on Windows (a header's characters up to U+00FF go out as single
// bytes). Wine's WinHTTP (8.0) sends such bytes in UTF-8 instead, escaped
// in the path.
bool high_bytes_reach_the_server();

// Whether a text holds a byte of 0x80 or above.
inline bool holds_high_byte(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Whether an interim "100 Continue" answer ahead of the real one is passed
// over, as HTTP/1.1 has it. Wine's WinHTTP (8.0) fails the request instead.
bool interim_answers_are_passed_over();

}  // namespace trialdesk::test_support
