#pragma once

#include <chrono>

#include "http/http_request.h"
#include "text/gbk_text.h"

namespace trialdesk {

// Where the trial service lives, and how long the program waits for it. The program uses the built-in settings;
// tests point a client at their own loopback service with another value.
struct Endpoints {
    GbkText list_host;
    GbkText login_host;
    GbkText platinum_host;
    GbkText brand_host;
    GbkText detail_host;
    GbkText service_home_url;    // "http://" + host + "/"
    GbkText publisher_home_url;  // "http://" + host

    // How long one request to the service may take. The window's own (the
    // sign-in, the detail panel) hold the UI thread meanwhile; a worker's
    // hold up only its run. Tests of slow servers shorten them.
    std::chrono::milliseconds ui_time_limit = kUiThreadTimeLimit;
    std::chrono::milliseconds worker_time_limit = kWorkerTimeLimit;

    // The build-time settings.
    static Endpoints built_in();
    // Every host of the demo service on 127.0.0.1:`port`.
    static Endpoints demo(int port);
};

}  // namespace trialdesk
