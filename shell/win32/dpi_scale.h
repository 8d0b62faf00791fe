#pragma once

namespace trialdesk {

// The form is laid out in pixels at 96 dots per inch; on a monitor of
// another density every length grows or shrinks with it, so the form keeps
// its proportions. Rounded to the nearest pixel.
constexpr int scale_for_dpi(int length, unsigned dpi) {
    const long long scaled = static_cast<long long>(length) * dpi;
    return static_cast<int>(scaled >= 0 ? (scaled + 48) / 96 : -((-scaled + 48) / 96));
}

inline constexpr unsigned kFormDpi = 96;

}  // namespace trialdesk
