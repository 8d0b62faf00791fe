/*
 * Checks window_position, which centres a window in a screen's free area and pins an edge to the
 * area where the window would not fit, so the title bar stays reachable.
 */
#include "shell/window_place.h"

#include <gtest/gtest.h>

namespace trialdesk {
namespace {

// For example, (1280 - 677) / 2 = 301 and (800 - 605) / 2 = 97, truncated. A 908-tall window on
// 800 pixels keeps x centred at 132 and takes y = 0.
TEST(WindowPosition, CentredButTheTitleBarStaysOnTheFreeArea) {
    const struct {
        const char* intent;
        int width, height;
        ScreenArea available;
        ScreenPoint expected;
    } cases[] = {
        {"fits: centred", 677, 605, {0, 0, 1280, 800}, {301, 97}},
        {"fits below a top panel: centred in what is free", 677, 605, {0, 30, 1280, 770}, {301, 112}},
        {"taller than the screen at 144 dpi: top edge on the free area", 1016, 908, {0, 0, 1280, 800}, {132, 0}},
        {"taller and wider than the free area beside a left panel", 1016, 908, {64, 24, 900, 700}, {64, 24}},
        {"a second screen to the left of the first", 677, 605, {-1280, 0, 1280, 800}, {-979, 97}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        EXPECT_EQ(window_position(c.width, c.height, c.available), c.expected);
    }
}

}  // namespace
}  // namespace trialdesk
