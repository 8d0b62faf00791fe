/*
 * Tests of decode_picture. It takes picture bytes, a target width and height, and a background
 * colour. It returns no value, or frames of exactly width x height pixels, each with a display
 * delay. The cases cover every format stretched to the size asked, transparency filled with the
 * background, GIF delays and the GIF frame composition and disposal rules. They also check that
 * pictures past the size, scan, frame or memory bounds are refused.
 */
#include "shell/win32/picture_decoder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "demo/pictures.h"
#include "gif_bytes.h"
#include "picture_bytes.h"
#include "support/jpeg_bytes.h"

namespace trialdesk {
namespace {

using namespace std::chrono_literals;
using test_support::bytes_of;
using test_support::GifFrameSpec;

// This colour appears in none of the pictures, so a pixel of this value can only come from the
// background passed to decode_picture.
constexpr std::uint32_t kBackground = 0x123456;
// The demo's pictures of colour 1: this orange around a white number.
constexpr std::uint32_t kDemoOrange = 0xE67E22;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kGreen = 0x00FF00;

std::uint32_t pixel_of(const DecodedPicture& picture, std::size_t frame, int x, int y) {
    // Pixels are row-major at the decoded width; the top byte is masked off before comparing
    // colours.
    return picture.frames[frame].pixels[static_cast<std::size_t>(y * picture.width + x)] & 0xFFFFFF;
}

// Each channel within `tolerance` (a JPEG's colours are near, not exact).
::testing::AssertionResult near_colour(std::uint32_t actual, std::uint32_t expected, int tolerance) {
    // Compares the blue, green and red bytes in turn, and fails on the first one off by more than
    // `tolerance`.
    for (int shift = 0; shift < 24; shift += 8) {
        const int difference = static_cast<int>(actual >> shift & 0xFF) - static_cast<int>(expected >> shift & 0xFF);
        if (difference > tolerance || difference < -tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "%06X where %06X was expected", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

struct Sample {
    int x, y;
    std::uint32_t rgb;
};

TEST(PictureDecoder, EachKindDecodesToTheSizeAskedWithItsColours) {
    // A box of 216 x 101 with its frame: the demo's pictures stretched to twice their size.
    constexpr int kWidth = 214, kHeight = 99;
    const struct {
        const char* intent;
        ByteBuffer bytes;
        std::vector<Sample> samples;
        int tolerance;
    } cases[] = {
        {"the demo's BMP", bytes_of(demo::bmp_picture(7, 1)), {{9, 9, kDemoOrange}, {106, 30, kWhite}}, 0},
        {"the demo's still GIF", bytes_of(demo::gif_picture(7, 1, false)), {{9, 9, kDemoOrange}, {106, 30, kWhite}}, 0},
        {"a PNG in two halves", test_support::png_picture(40, 20, test_support::halves(0xFFFF0000, 0xFF0000FF, 40)),
         {{53, 50, kRed}, {160, 50, kBlue}}, 0},
        {"a PNG, half of it transparent",
         test_support::png_picture(40, 20, test_support::halves(0x00000000, 0xFF00FF00, 40)),
         {{53, 50, kBackground}, {160, 50, kGreen}}, 0},
        {"a JPEG in two halves", test_support::jpeg_picture(64, 32, test_support::halves(0xFFFF0000, 0xFF0000FF, 64)),
         {{40, 50, kRed}, {170, 50, kBlue}}, 24},
        {"an icon: its largest image", test_support::icon_picture({{16, 0xFFFF0000}, {48, 0xFF00FF00}, {32, 0xFF0000FF}}),
         {{5, 5, kGreen}, {107, 50, kGreen}}, 0},
        {"the demo's JPEG", bytes_of(demo::embedded_jpeg(0)), {}, 0},
    };
    // Each 40 x 20 PNG maps to 214 x 99. Decoded x = 53 comes from about source column 53 * 40 /
    // 214 ≈ 9.9, in the left half, and x = 160 from about 29.9, in the right. The JPEG samples
    // keep clear of the middle, where its colours blend, and allow 24 per channel.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        ASSERT_FALSE(c.bytes.empty());
        const std::optional<DecodedPicture> picture = decode_picture(c.bytes, kWidth, kHeight, kBackground);
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->width, kWidth);
        EXPECT_EQ(picture->height, kHeight);
        ASSERT_EQ(picture->frames.size(), 1u);
        EXPECT_EQ(picture->frames[0].pixels.size(), static_cast<std::size_t>(kWidth * kHeight));
        // A picture of one frame has no delay.
        EXPECT_EQ(picture->frames[0].delay, 0ms);
        for (const Sample& s : c.samples) {
            SCOPED_TRACE(std::to_string(s.x) + ", " + std::to_string(s.y));
            EXPECT_TRUE(near_colour(pixel_of(*picture, 0, s.x, s.y), s.rgb, c.tolerance));
        }
    }
}

TEST(PictureDecoder, AnimatedGifGivesEveryFrameWithItsDelay) {
    const std::optional<DecodedPicture> demo = decode_picture(bytes_of(demo::gif_picture(7, 1, true)), 214, 99, kBackground);
    ASSERT_TRUE(demo.has_value());
    ASSERT_EQ(demo->frames.size(), 4u);
    // All four frames of the demo's animation share a delay of 300 ms.
    for (const PictureFrame& frame : demo->frames) EXPECT_EQ(frame.delay, 300ms);
    // The number moves: the first frame differs from the second.
    EXPECT_NE(demo->frames[0].pixels, demo->frames[1].pixels);

    // No delay, and 10 ms, are shown for 100 ms as browsers do; 20 ms is kept.
    const std::string quick = test_support::gif_bytes(
        4, 4, {{.width = 4, .height = 4, .delay_centiseconds = 0}, {.width = 4, .height = 4, .delay_centiseconds = 1},
               {.width = 4, .height = 4, .delay_centiseconds = 2}, {.width = 4, .height = 4, .delay_centiseconds = 50}});
    // Each centisecond is 10 ms, so 50 gives 500 ms. The 4 x 4 screen is decoded to 8 x 8; only
    // the delays are checked.
    const std::optional<DecodedPicture> picture = decode_picture(bytes_of(quick), 8, 8, kBackground);
    ASSERT_TRUE(picture.has_value());
    ASSERT_EQ(picture->frames.size(), 4u);
    EXPECT_EQ(picture->frames[0].delay, 100ms);
    EXPECT_EQ(picture->frames[1].delay, 100ms);
    EXPECT_EQ(picture->frames[2].delay, 20ms);
    EXPECT_EQ(picture->frames[3].delay, 500ms);
}

// A 20 x 10 screen decoded at its own size, so that each pixel can be read.
TEST(PictureDecoder, GifFramesAreDrawnAtTheirPlacesAndDisposedOf) {
    // Palette colours 0 to 3 are red, blue, green and white. Each decoded frame is the screen
    // after that frame is drawn, and a frame's disposal takes effect before the next one is drawn.
    const std::string gif = test_support::gif_bytes(
        20, 10,
        {
            {.width = 20, .height = 10, .colour = 0},                                     // red, kept
            {.left = 10, .width = 10, .height = 10, .colour = 1, .disposal = 2},          // blue, then cleared
            {.width = 5, .height = 5, .colour = 2, .disposal = 3},                        // green, then undone
            {.left = 19, .top = 9, .colour = 3, .transparent = std::uint8_t{3}},          // nothing to see
        });
    const std::optional<DecodedPicture> picture = decode_picture(bytes_of(gif), 20, 10, kBackground);
    ASSERT_TRUE(picture.has_value());
    ASSERT_EQ(picture->frames.size(), 4u);
    const struct {
        const char* intent;
        std::size_t frame;
        Sample sample;
    } cases[] = {
        {"the first frame covers the screen", 0, {15, 5, kRed}},
        {"the second is drawn at its offset", 1, {15, 5, kBlue}},
        {"and leaves the first beside it", 1, {2, 2, kRed}},
        {"the third, over the first", 2, {2, 2, kGreen}},
        {"the second's place cleared to the background", 2, {15, 5, kBackground}},
        {"the first around the third", 2, {7, 2, kRed}},
        {"the third undone", 3, {2, 2, kRed}},
        {"a transparent pixel shows what is below", 3, {19, 9, kBackground}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        EXPECT_TRUE(near_colour(pixel_of(*picture, c.frame, c.sample.x, c.sample.y), c.sample.rgb, 0));
    }
}

std::string tiny_frames_gif(int screen, std::size_t frames) {
    // Each frame is a default GifFrameSpec: one pixel at (0, 0) of palette colour 0, 10
    // centiseconds, disposal 1.
    return test_support::gif_bytes(screen, screen, std::vector<GifFrameSpec>(frames, GifFrameSpec{}));
}

ByteBuffer first_bytes(ByteBuffer bytes, std::size_t count) {
    // Used only with a smaller count, so this only cuts bytes off the end.
    bytes.resize(count);
    return bytes;
}

TEST(PictureDecoder, RefusesWhatIsBeyondItsBounds) {
    const auto solid = [](int, int) { return 0xFF336699u; };
    // The PNG, JPEG and GIF-frame pairs mark each bound from both sides: 4096 pixels per side, 100
    // scans, 256 frames.
    const std::string many_scans = test_support::many_scan_jpeg(64, 64, 101);
    const struct {
        const char* intent;
        ByteBuffer bytes;
        int width, height;
        bool decoded;
    } cases[] = {
        {"a PNG 4096 wide", test_support::png_picture(4096, 1, solid), 16, 16, true},
        {"a PNG 4097 wide", test_support::png_picture(4097, 1, solid), 16, 16, false},
        {"a PNG 4097 high", test_support::png_picture(1, 4097, solid), 16, 16, false},
        {"a PNG declaring 30,000 x 30,000", test_support::png_header_only(30'000, 30'000), 16, 16, false},
        {"a JPEG of 100 scans", bytes_of(test_support::many_scan_jpeg(64, 64, 100)), 16, 16, true},
        {"a JPEG of 101 scans", bytes_of(many_scans), 16, 16, false},
        {"a GIF frame 4096 wide on a small screen",
         bytes_of(test_support::gif_bytes(10, 10, {{.width = 4096}})), 16, 16, true},
        {"a GIF frame 4097 wide on a small screen",
         bytes_of(test_support::gif_bytes(10, 10, {{.width = 4097}})), 16, 16, false},
        {"256 frames", bytes_of(tiny_frames_gif(1, 256)), 4, 4, true},
        {"257 frames", bytes_of(tiny_frames_gif(1, 257)), 4, 4, false},
        // Frames of 4 MiB each at this size; the screen of 1 pixel adds 12 bytes.
        {"15 frames at 1024 x 1024", bytes_of(tiny_frames_gif(1, 15)), 1024, 1024, true},
        {"16 frames at 1024 x 1024", bytes_of(tiny_frames_gif(1, 16)), 1024, 1024, false},
        // 1449 x 1449 pixels each: 31 frames within 64 Mi of them, 32 beyond.
        {"31 frames on a screen of 1449 x 1449", bytes_of(tiny_frames_gif(1449, 31)), 8, 8, true},
        {"32 frames on a screen of 1449 x 1449", bytes_of(tiny_frames_gif(1449, 32)), 8, 8, false},
        {"no bytes", ByteBuffer{}, 16, 16, false},
        {"no picture", bytes_of("no picture at all, only words"), 16, 16, false},
        {"a PNG cut short", first_bytes(test_support::png_picture(40, 20, solid), 40), 16, 16, false},
        {"a box of no width", bytes_of(demo::bmp_picture(7, 1)), 0, 16, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        EXPECT_EQ(decode_picture(c.bytes, c.width, c.height, kBackground).has_value(), c.decoded);
    }
}

}  // namespace
}  // namespace trialdesk
