/*
 * Holds libcurl's global set-up for the object's lifetime, cleaning up only after success.
 */
#include <curl/curl.h>

#include "http/http_library.h"

namespace trialdesk {

HttpLibrary::HttpLibrary() : ready_(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {}

HttpLibrary::~HttpLibrary() {
    if (ready_) curl_global_cleanup();
}

}  // namespace trialdesk
