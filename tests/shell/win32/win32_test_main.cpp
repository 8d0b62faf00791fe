#include <gtest/gtest.h>

#include "shell/win32/com_apartment.h"

// COM on the test thread, as the program's main sets it up for the window.
int main(int argc, char** argv) {
    const trialdesk::ComApartment apartment;
    if (!apartment.ok()) return 1;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
