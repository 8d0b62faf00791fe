#pragma once

#include <optional>

#include <QPoint>
#include <QScreen>
#include <QWidget>

#include "shell/form_fit.h"

namespace trialdesk {

// fit_form (shell/form_fit.h) for a window of the form on `screen`, in Qt's
// logical pixels: the scale to give the form and where the window, frame
// and all, goes on the screen's free area; `wanted` is where its top-left
// should go, none: centred.
FormFit fit_window(const QWidget& window, const QScreen& screen, std::optional<QPoint> wanted);

}  // namespace trialdesk
