#include <gtest/gtest.h>

#include <curl/curl.h>

// libcurl wants its global set-up once, before any thread starts.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return 1;
    const int result = RUN_ALL_TESTS();
    curl_global_cleanup();
    return result;
}
