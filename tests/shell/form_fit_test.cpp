/*
 * Checks fit_form, which picks a scale and a window rectangle of left, top, width and height for
 * the form on a given work area, and checks the rounding FormScale applies to lengths.
 */
#include "shell/form_fit.h"

#include <gtest/gtest.h>

#include "shell/form_layout.h"

namespace trialdesk {
namespace {

// The screens that must show the whole form, with a Windows task bar (40
// pixels at 100 %) and a fixed frame of their density; the expected
// rectangles worked out by hand from the form's 677 x 605.
TEST(FormFit, TheWholeFormOnEveryScreen) {
    const struct {
        const char* screen;
        FitRequest request;
        FormFit expected;
        int font;  // the form's font in pixels
    } cases[] = {
        {"1024 x 600 at 100 %: the smallest font, 10 pixels",
         {.work_area = {0, 0, 1024, 560}, .density = {96, 96}, .frame_width = 16, .frame_height = 39},
         {{10, 12}, {222, 8, 580, 543}}, 10},
        {"1366 x 768 at 100 %: the form as laid out",
         {.work_area = {0, 0, 1366, 728}, .density = {96, 96}, .frame_width = 16, .frame_height = 39},
         {{96, 96}, {336, 42, 693, 644}}, 12},
        {"1366 x 768 at 125 %",
         {.work_area = {0, 0, 1366, 718}, .density = {120, 96}, .frame_width = 20, .frame_height = 49},
         {{13, 12}, {306, 7, 753, 704}}, 13},
        {"1280 x 800 at 150 %",
         {.work_area = {0, 0, 1280, 740}, .density = {144, 96}, .frame_width = 24, .frame_height = 59},
         {{13, 12}, {261, 13, 757, 714}}, 13},
        {"1920 x 1080 at 150 %: the density's own scale",
         {.work_area = {0, 0, 1920, 1020}, .density = {144, 96}, .frame_width = 24, .frame_height = 59},
         {{144, 96}, {440, 26, 1040, 967}}, 18},
        {"1920 x 1080 at 200 %",
         {.work_area = {0, 0, 1920, 1000}, .density = {192, 96}, .frame_width = 32, .frame_height = 78},
         {{18, 12}, {436, 7, 1048, 986}}, 18},
        {"2560 x 1440 at 175 %: the density's own scale",
         {.work_area = {0, 0, 2560, 1370}, .density = {168, 96}, .frame_width = 28, .frame_height = 68},
         {{168, 96}, {673, 121, 1213, 1127}}, 21},
        {"1280 x 800 at 150 % in Qt's logical pixels, no frame: 10 of them are 15 device pixels",
         {.work_area = {0, 0, 853, 533}, .density = {1, 1}, .device_pixels = 1.5},
         {{10, 12}, {144, 14, 564, 504}}, 10},
        {"800 x 480: too small even for the smallest font, the title bar stays on the screen",
         {.work_area = {0, 0, 800, 440}, .density = {96, 96}, .frame_width = 16, .frame_height = 39},
         {{10, 12}, {110, 0, 580, 543}}, 10},
        {"the smallest font counts device pixels: 5 units at a ratio of 2",
         {.work_area = {0, 0, 400, 200}, .density = {1, 1}, .device_pixels = 2},
         {{5, 12}, {59, 0, 282, 252}}, 5},
        {"moved onto a monitor right of another: kept inside its work area",
         {.work_area = {1920, 0, 1280, 740}, .density = {144, 96}, .frame_width = 24, .frame_height = 59,
          .wanted = ScreenPoint{2900, 300}},
         {{13, 12}, {2443, 26, 757, 714}}, 13},
        {"moved where it fits: where the system put it",
         {.work_area = {0, 0, 1920, 1020}, .density = {144, 96}, .frame_width = 24, .frame_height = 59,
          .wanted = ScreenPoint{100, 50}},
         {{144, 96}, {100, 50, 1040, 967}}, 18},
    };
    // The cases are copied so that the form's size from the layout constants can be filled into
    // each request.
    for (auto c : cases) {
        SCOPED_TRACE(c.screen);
        c.request.form_width = kClientWidth;
        c.request.form_height = kClientHeight;
        // Take 1366 x 768 at 100 %: the window is 677 + 16 = 693 wide and 605 + 39 = 644 high,
        // centred at (1366 - 693) / 2 = 336 and (728 - 644) / 2 = 42. At 150 % on 1280 x 800, a
        // scale of 14/12 would need 706 + 59 = 765 of the 740 pixels, while 13/12 needs 655 + 59 =
        // 714.
        const FormFit fit = fit_form(c.request);
        EXPECT_EQ(fit.scale, c.expected.scale);
        // A wanted position is kept only where the window fits. At 2900, a 757-wide window would
        // pass the monitor's right edge at 1920 + 1280 = 3200, so left becomes 3200 - 757 = 2443
        // and top becomes 740 - 714 = 26.
        EXPECT_EQ(fit.window, c.expected.window);
        // The form's 12-pixel font scaled: 12 x 10 / 12 = 10, 12 x 144 / 96 = 18 and 12 x 5 / 12 =
        // 5.
        EXPECT_EQ(fit.scale.apply(kFormFontPixels), c.font);
        // Never with its title bar off the work area.
        EXPECT_GE(fit.window.left, c.request.work_area.left);
        // When the window is taller than the work area, as 543 against 440, its top sits at the
        // work area's top instead of the negative value centring would give.
        EXPECT_GE(fit.window.top, c.request.work_area.top);
    }
}

TEST(FormFit, ScaledLengthsRoundToTheNearestPixelAndBack) {
    const struct {
        FormScale scale;
        int length, scaled;
    } cases[] = {
        {{144, 96}, 677, 1016},  // 1015.5
        {{120, 96}, 7, 9},       // 8.75
        {{144, 96}, -1, -2},     // -1.5
        {{10, 12}, 206, 172},    // 171.67
        {{13, 12}, 189, 205},    // 204.75
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(c.scale.apply(c.length), c.scaled);
        EXPECT_EQ(c.scale.unapply(c.scale.apply(c.length)), c.length);
    }
}

}  // namespace
}  // namespace trialdesk
