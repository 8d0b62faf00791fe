#pragma once

namespace trialdesk {

struct ScreenPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// A screen's free area (without task bars and panels).
struct ScreenArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const ScreenArea&, const ScreenArea&) = default;
};

// Where a window of width x height goes on a screen whose free area is
// `available`: centred, but never with its top-left corner above or left of
// the free area, where the title bar and the window's menu would be out of
// reach. A window larger than the free area (a large font scale on a small
// screen) runs off the bottom and the right instead.
ScreenPoint window_position(int width, int height, const ScreenArea& available);

}  // namespace trialdesk
