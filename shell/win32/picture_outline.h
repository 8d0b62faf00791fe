#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "text/gbk_text.h"

namespace trialdesk {

enum class PictureKind { jpeg, gif, png, bmp, ico };

// What a picture's own headers declare, read from the bytes before any
// decoder sees them. Needed because a decoder may do all its work as soon
// as it is given the bytes: Wine's WIC decodes a whole PNG, and every frame
// of a GIF, while it makes the decoder, before a program can ask the size.
struct PictureOutline {
    PictureKind kind = PictureKind::png;
    // The largest width and height any part declares: the picture, a GIF's
    // screen and each of its frames, an icon's directory entries and the
    // images they point to.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // A GIF's image descriptors, an icon's directory entries; 1 otherwise.
    std::size_t frames = 1;
};

// Nothing for bytes that are none of the five kinds the box shows, told by
// their first bytes. A picture cut short gives what its bytes declare so far.
std::optional<PictureOutline> picture_outline(const ByteBuffer& bytes);

}  // namespace trialdesk
