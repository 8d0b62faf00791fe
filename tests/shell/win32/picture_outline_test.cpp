/*
 * Tests of picture_outline. It reads only a picture's headers and returns its kind, a declared
 * width and height, and a frame count, or no value for bytes that are no picture. Headers alone
 * are enough: a PNG declaring 30,000 x 20,000 with no image data is still outlined. The size
 * reported is the largest declared anywhere in the file, such as a GIF frame wider than its screen
 * or an icon's largest image.
 */
#include "shell/win32/picture_outline.h"

#include <string>

#include <gtest/gtest.h>

#include "demo/pictures.h"
#include "gif_bytes.h"
#include "picture_bytes.h"
#include "support/jpeg_bytes.h"

namespace trialdesk {
namespace {

using namespace std::string_literals;
using test_support::bytes_of;

// An icon of one entry whose image is a PNG (as icons of 256 pixels are).
ByteBuffer icon_holding(const ByteBuffer& png) {
    ByteBuffer out = bytes_of("\0\0\1\0\1\0"s);
    const ByteBuffer entry = bytes_of("\0\0\0\0\1\0\x20\0"s);
    out.insert(out.end(), entry.begin(), entry.end());
    // The two little-endian values after the entry are the image's byte count and its offset. The
    // offset is 22, the 6-byte header plus one 16-byte entry, as icon_picture computes it.
    for (std::uint32_t value : {static_cast<std::uint32_t>(png.size()), 22u})
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    out.insert(out.end(), png.begin(), png.end());
    return out;
}

TEST(PictureOutline, TellsEachKindAndTheLargestSizeItDeclares) {
    std::string top_down_bmp = demo::bmp_picture(1, 1);
    // The expected outline is 108 x 51 for both BMPs, so a negative height is reported as its
    // size.
    top_down_bmp[25] = '\xFF', top_down_bmp[24] = '\xFF', top_down_bmp[23] = '\xFF', top_down_bmp[22] = '\xCD';  // -51
    // The expected 4097 x 10 shows the outline takes the largest width and height over the screen
    // and each frame. The second frame's left offset of 5 is not added to its width.
    const std::string gif = test_support::gif_bytes(20, 10, {{.width = 20, .height = 10}, {.left = 5, .width = 4097}});
    const struct {
        const char* intent;
        ByteBuffer bytes;
        std::optional<PictureOutline> expected;
    } cases[] = {
        {"a PNG", test_support::png_header_only(30'000, 20'000), PictureOutline{PictureKind::png, 30'000, 20'000, 1}},
        {"a JPEG", bytes_of(test_support::many_scan_jpeg(640, 480, 3)), PictureOutline{PictureKind::jpeg, 640, 480, 1}},
        {"a BMP", bytes_of(demo::bmp_picture(1, 1)), PictureOutline{PictureKind::bmp, 108, 51, 1}},
        {"a BMP stored from the top down", bytes_of(top_down_bmp), PictureOutline{PictureKind::bmp, 108, 51, 1}},
        {"a BMP of the oldest header", bytes_of("BM\0\0\0\0\0\0\0\0\0\0\0\0\x0C\0\0\0\x10\x01\x20\x02"s),
         PictureOutline{PictureKind::bmp, 0x110, 0x220, 1}},
        {"a GIF: its frames, each frame's size", bytes_of(gif), PictureOutline{PictureKind::gif, 4097, 10, 2}},
        {"a GIF cut inside its second frame", bytes_of(gif.substr(0, gif.size() - 40)),
         PictureOutline{PictureKind::gif, 4097, 10, 2}},
        {"an animated GIF of the demo", bytes_of(demo::gif_picture(1, 1, true)), PictureOutline{PictureKind::gif, 108, 51, 4}},
        {"an icon: its largest image", test_support::icon_picture({{16}, {48}, {32}}), PictureOutline{PictureKind::ico, 48, 48, 3}},
        {"an icon holding a PNG", icon_holding(test_support::png_header_only(30'000, 5)),
         PictureOutline{PictureKind::ico, 30'000, 256, 1}},
        {"no picture", bytes_of("no picture"), std::nullopt},
        {"no bytes", ByteBuffer{}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        const std::optional<PictureOutline> outline = picture_outline(c.bytes);
        ASSERT_EQ(outline.has_value(), c.expected.has_value());
        if (!outline) continue;
        EXPECT_EQ(outline->kind, c.expected->kind);
        EXPECT_EQ(outline->width, c.expected->width);
        EXPECT_EQ(outline->height, c.expected->height);
        EXPECT_EQ(outline->frames, c.expected->frames);
    }
}

}  // namespace
}  // namespace trialdesk
