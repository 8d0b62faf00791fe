#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>

#include "text/gbk_text.h"

namespace trialdesk {

// The picture box's window class, registered by create_picture_box the
// first time a box is made in the process.
inline constexpr wchar_t kPictureBoxClass[] = L"TrialDeskPictureBox";
// The box's own timer (SetTimer on the box) that moves an animation on.
inline constexpr UINT_PTR kPictureAnimationTimer = 1;
// The 1-pixel frame around the picture: #7a7a7a.
inline constexpr COLORREF kPictureFrameColour = 0x007A7A7A;

// A picture box as a child of `parent` at `where` (client coordinates of
// the parent), visible, with the control ID given. Its window text is
// whatever is set on it (SetWindowTextW): what screen readers read for the
// picture. A null HWND when it could not be made.
HWND create_picture_box(HWND parent, int control_id, const RECT& where);

// Shows a picture given as bytes (JPEG, GIF, BMP, PNG or ICO, told by the
// bytes) in place of what the box showed, decoded to the box's size inside
// its frame and stretched, proportions not kept; an animated GIF plays on
// the box's timer. Empty bytes, bytes that do not decode, and pictures
// beyond the decoding bounds (picture_decoder.h) leave the box empty.
// Runs on the UI thread, which must have COM initialised (ComApartment).
void show_picture(HWND box, const ByteBuffer& picture);

// What the box shows, for tests and for whoever needs to know.
struct PictureShown {
    bool shown = false;
    std::size_t frame_count = 0;
    // The size the frames were decoded at: the box's inside when shown.
    int width = 0;
    int height = 0;
    std::size_t current_frame = 0;
};
PictureShown shown_picture(HWND box);

// The colour (RGB(r, g, b)) at x, y of the frame now shown, in the frame's
// own pixels (0, 0 the top left of the picture inside the box's frame);
// nothing when the box is empty or the point lies outside.
std::optional<COLORREF> shown_pixel(HWND box, int x, int y);

}  // namespace trialdesk
