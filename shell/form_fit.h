#pragma once

#include <optional>

#include "shell/window_place.h"

namespace trialdesk {

// A scale of the form as a fraction, so that lengths scale exactly and the
// same in every window: 677 at 144/96 is 1016 (1015.5, halves rounded
// away from zero), and the form's 12-pixel font at f/12 is f pixels.
struct FormScale {
    int numerator = 1;
    int denominator = 1;

    // A length of the form in the window's units.
    int apply(int length) const;
    // A length in the window's units back in the form's pixels.
    int unapply(int length) const;
    friend bool operator==(const FormScale&, const FormScale&) = default;
};

// The form's font at 96 dpi, the size it was laid out for.
inline constexpr int kFormFontPixels = 12;
// The smallest the form's font gets when the form is made smaller to fit a
// screen: ten device pixels. Below that the strokes of Chinese characters
// such as 剩, 邮 and 赢 run together (a CJK face needs about one pixel per
// horizontal stroke), while at ten they still read; a screen that would
// need less gets the form at this size with its title bar on the screen.
inline constexpr int kSmallestFontPixels = 10;

struct FitRequest {
    ScreenArea work_area;       // the monitor's free area, in the window's units
    FormScale density;          // form pixels to the window's units on this monitor
    double device_pixels = 1;   // device pixels in one unit (Qt's device pixel ratio)
    int form_width = 0;         // the client area in the form's pixels
    int form_height = 0;
    int frame_width = 0;        // what the frame adds around the client area, in units
    int frame_height = 0;
    // Where the window's top-left should go (a move to another monitor);
    // none: centred on the work area.
    std::optional<ScreenPoint> wanted;
};

struct FormFit {
    FormScale scale;    // form pixels to the window's units
    ScreenArea window;  // the window with its frame
};

// The scale of the form and the window's rectangle on a monitor. The form
// takes the monitor's density when it fits, with its frame, into the work
// area; otherwise the whole form (places, sizes and font) is made smaller,
// in steps of one pixel of its font, until it does, but never below
// kSmallestFontPixels; it never grows past the density. The window then
// lies inside the work area, or, when even the smallest form does not fit,
// with its top-left corner on it (see window_position).
FormFit fit_form(const FitRequest& request);

}  // namespace trialdesk
