/*
 * Scales the check box and radio button indicators and the gaps after them by the form's scale;
 * every other metric comes from the base style unchanged.
 */
#include "shell/qt/form_style.h"

namespace trialdesk {

int FormStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    const int size = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
        return scale_.apply(size);
    default:
        return size;
    }
}

}  // namespace trialdesk
