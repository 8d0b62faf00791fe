#include "shell/qt/window_place.h"

#include "shell/form_layout.h"

namespace trialdesk {

namespace {

// Before the window is first shown the window manager has not said what
// its frame adds: a usual desktop's stands in, a title bar of 30 pixels and
// borders of 4.
constexpr QSize kFrameBeforeShown{8, 38};

}  // namespace

FormFit fit_window(const QWidget& window, const QScreen& screen, std::optional<QPoint> wanted) {
    const QSize frame = window.isVisible() ? window.frameGeometry().size() - window.size() : kFrameBeforeShown;
    const QRect available = screen.availableGeometry();
    std::optional<ScreenPoint> top_left;
    if (wanted) top_left = ScreenPoint{wanted->x(), wanted->y()};
    return fit_form({.work_area = {available.left(), available.top(), available.width(), available.height()},
                     .density = {1, 1},
                     .device_pixels = screen.devicePixelRatio(),
                     .form_width = kClientWidth,
                     .form_height = kClientHeight,
                     .frame_width = frame.width(),
                     .frame_height = frame.height(),
                     .wanted = top_left});
}

}  // namespace trialdesk
