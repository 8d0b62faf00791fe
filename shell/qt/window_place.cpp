#include "shell/qt/window_place.h"

#include <algorithm>

namespace trialdesk {

QPoint window_position(const QSize& size, const QRect& available) {
    const QPoint centred = available.center() - QRect(QPoint(0, 0), size).center();
    return {std::max(centred.x(), available.left()), std::max(centred.y(), available.top())};
}

}  // namespace trialdesk
