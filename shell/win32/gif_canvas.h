#pragma once

#include <cstdint>
#include <vector>

namespace trialdesk {

// What a GIF frame asks to be done with its place once it has been shown
// (the graphic control extension's disposal method).
enum class FrameDisposal {
    keep,        // 0 (none given) and 1: the next frame draws over it
    background,  // 2: its place is cleared
    previous,    // 3: its place goes back to what was there before it
};

struct FramePlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    FrameDisposal disposal = FrameDisposal::keep;
};

// The logical screen of an animated GIF, on which its frames are drawn one
// after another, each at its place. Pixels are 0xAARRGGBB; a cleared pixel
// is the background colour with alpha 0, so that the canvas, read without
// its alpha, is the picture as shown over that background.
class GifCanvas {
public:
    GifCanvas(int width, int height, std::uint32_t background_rgb);

    // Draws a frame of placement.width x placement.height pixels (row by
    // row) at its place, clipped to the screen; its transparent pixels
    // (alpha 0) leave what is below them.
    void draw(const FramePlacement& placement, const std::uint32_t* frame);
    // What the last frame drawn asks for its place, before the next one.
    void dispose();

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }

private:
    template <class Visit>
    void each_row_of(const FramePlacement& placement, Visit visit);

    int width_;
    int height_;
    std::uint32_t cleared_;
    std::vector<std::uint32_t> pixels_;
    std::vector<std::uint32_t> before_last_;
    FramePlacement last_;
};

}  // namespace trialdesk
