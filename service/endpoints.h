#pragma once

#include "text/gbk_text.h"

namespace trialdesk {

// Where the trial service lives. The program uses the built-in settings;
// tests point a client at their own loopback service with another value.
struct Endpoints {
    GbkText list_host;
    GbkText login_host;
    GbkText platinum_host;
    GbkText brand_host;
    GbkText detail_host;
    GbkText service_home_url;    // "http://" + host + "/"
    GbkText publisher_home_url;  // "http://" + host

    // The build-time settings.
    static Endpoints built_in();
    // Every host of the demo service on 127.0.0.1:`port`.
    static Endpoints demo(int port);
};

}  // namespace trialdesk
