#include <gtest/gtest.h>

#include "http/http_library.h"
#include "shell/win32/com_apartment.h"

int main(int argc, char** argv) {
    const trialdesk::HttpLibrary library;  // once, before any thread starts
    const trialdesk::ComApartment com;     // the picture box decodes through a COM library
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
