/*
 * Composes GIF frames on a canvas of fixed size. draw copies a frame's non-transparent pixels to
 * its place and remembers that place. For a "previous" disposal, draw also keeps a copy of the
 * canvas as it was before the frame. dispose then applies the remembered disposal, so calls go
 * draw, dispose, draw. Both methods use each_row_of, which clips a placement to the canvas row by
 * row.
 */
#include "shell/win32/gif_canvas.h"

#include <algorithm>
#include <cstddef>

namespace trialdesk {

GifCanvas::GifCanvas(int width, int height, std::uint32_t background_rgb)
    : width_(width),
      height_(height),
      cleared_(background_rgb & 0x00FFFFFFu),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), cleared_) {}

// Calls visit(first canvas index, first frame index, count) for each row of
// the part of the placement that lies on the screen.
template <class Visit>
void GifCanvas::each_row_of(const FramePlacement& placement, Visit visit) {
    // For example, a frame 10 wide at left -3 on a canvas 5 wide covers canvas columns 0 to 5
    // (count 5), and each of its rows starts at frame index 3.
    const int left = std::max(placement.left, 0);
    const int right = std::min(placement.left + placement.width, width_);
    const int top = std::max(placement.top, 0);
    const int bottom = std::min(placement.top + placement.height, height_);
    if (left >= right || top >= bottom) return;
    for (int y = top; y < bottom; ++y) {
        const auto canvas_at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(left);
        const auto frame_at = static_cast<std::size_t>(y - placement.top) * static_cast<std::size_t>(placement.width) +
                              static_cast<std::size_t>(left - placement.left);
        visit(canvas_at, frame_at, static_cast<std::size_t>(right - left));
    }
}

void GifCanvas::draw(const FramePlacement& placement, const std::uint32_t* frame) {
    last_ = placement;
    if (placement.disposal == FrameDisposal::previous) before_last_ = pixels_;
    each_row_of(placement, [&](std::size_t canvas_at, std::size_t frame_at, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t pixel = frame[frame_at + i];
            // Any nonzero alpha counts as opaque and is stored with alpha 0xFF; pixels are
            // replaced, never blended.
            if ((pixel >> 24) != 0) pixels_[canvas_at + i] = pixel | 0xFF000000u;
        }
    });
}

void GifCanvas::dispose() {
    switch (last_.disposal) {
    case FrameDisposal::keep: break;
    case FrameDisposal::background:
        each_row_of(last_, [&](std::size_t canvas_at, std::size_t, std::size_t count) {
            std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(canvas_at), count, cleared_);
        });
        break;
    case FrameDisposal::previous:
        // Swaps in the copy that draw took; the size check skips the restore when no copy exists
        // (before_last_ still empty).
        if (before_last_.size() == pixels_.size()) pixels_.swap(before_last_);
        break;
    }
    // Reset to an empty keep placement, so a second dispose without a draw changes nothing.
    last_ = FramePlacement{};
}

}  // namespace trialdesk
