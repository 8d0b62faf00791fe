#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace trialdesk {

// window_position (shell/window_place.h) in Qt's terms.
QPoint window_position(const QSize& size, const QRect& available);

}  // namespace trialdesk
