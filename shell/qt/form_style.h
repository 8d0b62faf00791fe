#pragma once

#include <QProxyStyle>

#include "shell/form_fit.h"

namespace trialdesk {

// The application's style with the check boxes' boxes, the radio buttons'
// circles and the gaps after them at the form's scale: where the form is
// made smaller to fit a screen they shrink with its captions, which would
// otherwise lose their last characters to them.
class FormStyle final : public QProxyStyle {
public:
    void set_scale(FormScale scale) { scale_ = scale; }
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

private:
    FormScale scale_{1, 1};
};

}  // namespace trialdesk
