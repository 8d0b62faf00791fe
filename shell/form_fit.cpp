#include "shell/form_fit.h"

#include <algorithm>
#include <cmath>

namespace trialdesk {

namespace {

// Rounded to the nearest, halves away from zero.
int divide_rounded(long long dividend, long long divisor) {
    const long long half = divisor / 2;
    return static_cast<int>(dividend >= 0 ? (dividend + half) / divisor : -((-dividend + half) / divisor));
}

int clamped_start(int wanted, int length, int area_start, int area_length) {
    // Past the far edge it moves back; longer than the area, its start
    // stays on the area, where the title bar is within reach.
    return std::max(std::min(wanted, area_start + area_length - length), area_start);
}

}  // namespace

int FormScale::apply(int length) const {
    return divide_rounded(static_cast<long long>(length) * numerator, denominator);
}

int FormScale::unapply(int length) const {
    return divide_rounded(static_cast<long long>(length) * denominator, numerator);
}

FormFit fit_form(const FitRequest& request) {
    const ScreenArea& work = request.work_area;
    const auto fits = [&](const FormScale& scale) {
        return scale.apply(request.form_width) + request.frame_width <= work.width &&
               scale.apply(request.form_height) + request.frame_height <= work.height;
    };
    FormScale scale = request.density;
    if (!fits(scale)) {
        // The font in whole units, from the density's own down to the
        // smallest that still reads in device pixels.
        const int largest = static_cast<int>(static_cast<long long>(kFormFontPixels) * scale.numerator /
                                             scale.denominator);
        const int smallest = static_cast<int>(std::ceil(kSmallestFontPixels / request.device_pixels - 1e-9));
        if (largest > smallest) {
            int font = largest;
            while (font > smallest && !fits({font, kFormFontPixels})) --font;
            scale = {font, kFormFontPixels};
        }
    }
    const int width = scale.apply(request.form_width) + request.frame_width;
    const int height = scale.apply(request.form_height) + request.frame_height;
    ScreenPoint place = window_position(width, height, work);
    if (request.wanted) {
        place = {clamped_start(request.wanted->x, width, work.left, work.width),
                 clamped_start(request.wanted->y, height, work.top, work.height)};
    }
    return {scale, {place.x, place.y, width, height}};
}

}  // namespace trialdesk
