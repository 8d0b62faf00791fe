#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace trialdesk {

// Where a window of `size` goes on a screen whose free area (without task
// bars and panels) is `available`: centred, but never with its top-left
// corner above or left of the free area, where the title bar and the
// window's menu would be out of reach. A window larger than the free area
// (a large font scale on a small screen) runs off the bottom and the right
// instead.
QPoint window_position(const QSize& size, const QRect& available);

}  // namespace trialdesk
