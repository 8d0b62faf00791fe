/*
 * Centres a window in a screen's free area, clamping its top-left corner to that area: a window
 * 1000 wide in an area 800 wide at left 0 centres at -100 and is placed at 0.
 */
#include "shell/window_place.h"

#include <algorithm>

namespace trialdesk {

ScreenPoint window_position(int width, int height, const ScreenArea& available) {
    const int centred_x = available.left + (available.width - width) / 2;
    const int centred_y = available.top + (available.height - height) / 2;
    return {std::max(centred_x, available.left), std::max(centred_y, available.top)};
}

}  // namespace trialdesk
