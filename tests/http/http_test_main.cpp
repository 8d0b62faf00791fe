#include <gtest/gtest.h>

#include "http/http_library.h"

// The HTTP library's global set-up once, before any thread starts.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const trialdesk::HttpLibrary library;
    if (!library.ready()) return 1;
    return RUN_ALL_TESTS();
}
