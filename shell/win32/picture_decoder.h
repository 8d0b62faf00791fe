#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "text/gbk_text.h"

namespace trialdesk {

// No part of a picture (its size, a GIF's screen or any of its frames, an
// icon's images) may declare more than this many pixels across or down.
constexpr std::uint32_t kMaxPictureSide = 4096;
// The frames decoded for the box together with what composing a GIF's
// frames needs (its screen, the screen before a frame, and the copy the
// scaler reads from).
constexpr std::size_t kMaxPictureBytes = std::size_t{64} << 20;
// The time bound of pictures other than JPEG (whose scans picture_check
// bounds): frames times the largest declared size, each such pixel decoded
// and composed once. 64 Mi: four frames of 4096 x 4096, or 256 of 512 x 512.
constexpr std::uint64_t kMaxPictureWork = std::uint64_t{64} << 20;
// An animation of more frames is refused. Each frame costs a decoder
// object, a box-sized copy and a timer tick whatever its size: 256 frames
// are 26 seconds at browsers' usual fastest pace (100 ms), far beyond any
// product picture's animation (the demo's have 4), and keep those fixed
// costs small.
constexpr std::size_t kMaxPictureFrames = 256;

// One frame, scaled to the size asked for: 0xAARRGGBB pixels (B, G, R, A in
// memory, as a 32-bit top-down DIB wants them), row by row from the top,
// opaque; transparent parts show the background colour.
struct PictureFrame {
    std::vector<std::uint32_t> pixels;
    // How long it stays before the next one; 0 for a still picture.
    std::chrono::milliseconds delay{0};
};

struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<PictureFrame> frames;
};

// Decodes a JPEG, GIF (every frame of an animation, composed as a browser
// shows them), BMP, PNG or ICO (its largest image), told by the bytes, with
// Windows Imaging Component, scaled while decoding to width x height with
// the proportions not kept, transparent parts over background_rgb
// (0x00RRGGBB).
//
// Nothing for empty bytes, bytes that are none of those kinds or do not
// decode, a zero size, or a picture beyond the bounds above or refused by
// picture_within_bounds; those are checked on the bytes before any decoder
// sees them. Needs COM initialised on the calling thread (ComApartment).
std::optional<DecodedPicture> decode_picture(const ByteBuffer& bytes, int width, int height,
                                             std::uint32_t background_rgb);

}  // namespace trialdesk
