#include "shell/qt/window_place.h"

#include "shell/window_place.h"

namespace trialdesk {

QPoint window_position(const QSize& size, const QRect& available) {
    const ScreenPoint place = window_position(
        size.width(), size.height(), {available.left(), available.top(), available.width(), available.height()});
    return {place.x, place.y};
}

}  // namespace trialdesk
