/*
 * Builds the two sets of service addresses: the build-time hosts from the endpoint settings, and a
 * demo set that puts every host under one port of .trialdesk.localhost.
 */
#include "service/endpoints.h"

#include <string>

#include "service/endpoint_settings.h"

namespace trialdesk {

Endpoints Endpoints::built_in() {
    // Each setting is taken as ASCII bytes; the two time limits, not named here, keep their
    // defaults.
    return {
        .list_host = ascii(TRIALDESK_LIST_HOST),
        .login_host = ascii(TRIALDESK_LOGIN_HOST),
        .platinum_host = ascii(TRIALDESK_PLATINUM_HOST),
        .brand_host = ascii(TRIALDESK_BRAND_HOST),
        .detail_host = ascii(TRIALDESK_DETAIL_HOST),
        .service_home_url = ascii(TRIALDESK_SERVICE_HOME_URL),
        .publisher_home_url = ascii(TRIALDESK_PUBLISHER_HOME_URL),
    };
}

Endpoints Endpoints::demo(int port) {
    const std::string suffix = ".trialdesk.localhost:" + std::to_string(port);
    return {
        .list_host = ascii("list" + suffix),
        .login_host = ascii("login" + suffix),
        .platinum_host = ascii("vip" + suffix),
        .brand_host = ascii("brand" + suffix),
        .detail_host = ascii("detail" + suffix),
        .service_home_url = ascii("http://www" + suffix + "/"),
        .publisher_home_url = ascii("http://publisher" + suffix),
    };
}

}  // namespace trialdesk
