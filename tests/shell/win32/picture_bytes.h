#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "text/gbk_text.h"

// Pictures made by the tests: PNG and JPEG through WIC's encoders (the
// decoder under test is another part of it), icons and bare headers by hand.
namespace trialdesk::test_support {

// 0xAARRGGBB of each pixel.
using PixelAt = std::function<std::uint32_t(int x, int y)>;

// Left half one colour, right half another.
PixelAt halves(std::uint32_t left, std::uint32_t right, int width);

// An empty buffer when WIC could not encode it.
ByteBuffer png_picture(int width, int height, const PixelAt& pixel);
ByteBuffer jpeg_picture(int width, int height, const PixelAt& pixel);

// A PNG signature and an IHDR chunk declaring width x height, and nothing
// after them.
ByteBuffer png_header_only(std::uint32_t width, std::uint32_t height);

struct IconImage {
    int side = 16;
    std::uint32_t argb = 0xFF000000;
};
// An icon file with one 32-bit image per entry, each of one colour.
ByteBuffer icon_picture(const std::vector<IconImage>& images);

ByteBuffer bytes_of(std::string_view text);

}  // namespace trialdesk::test_support
