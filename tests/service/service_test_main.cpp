#include <gtest/gtest.h>

#include "http/http_library.h"

int main(int argc, char** argv) {
    const trialdesk::HttpLibrary library;  // once, before any thread starts
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
