#pragma once

#include <string>
#include <vector>

// The yardstick of the benchmarks: the platform's HTTP library alone
// (libcurl on Linux, raw_request_curl.cpp; WinHTTP on Windows,
// raw_request_winhttp.cpp) making one request with a fresh handle, as the
// request routine does, and throwing the body away.

// The library's set-up for the whole program, made before any thread
// starts (libcurl's global set-up, which the request routine needs too).
class RawRequestLibrary {
public:
    RawRequestLibrary();
    ~RawRequestLibrary();
    RawRequestLibrary(const RawRequestLibrary&) = delete;
    RawRequestLibrary& operator=(const RawRequestLibrary&) = delete;
};

// The library's name, for the printed report.
const char* raw_request_library();

// A GET (or, with a form, a POST of it) of `url` with these header lines.
// Names ending in ".localhost" reach 127.0.0.1, as with the request routine.
void raw_request(const std::string& url, const std::vector<std::string>& header_lines,
                 const std::string* form = nullptr);
