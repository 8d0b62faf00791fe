#pragma once

namespace trialdesk {

// The HTTP library's set-up for the whole program, made once in main()
// before any thread starts and undone at its end: libcurl's global state
// (curl_global_init(3)) on Linux; nothing on Windows, where WinHTTP needs
// none.
class HttpLibrary {
public:
    HttpLibrary();
    ~HttpLibrary();
    HttpLibrary(const HttpLibrary&) = delete;
    HttpLibrary& operator=(const HttpLibrary&) = delete;

    // Whether the set-up succeeded; requests fail without it.
    bool ready() const { return ready_; }

private:
    bool ready_ = false;
};

}  // namespace trialdesk
