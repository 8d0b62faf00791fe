#include "shell/win32/form_font.h"

#include "shell/win32/dpi_scale.h"

namespace trialdesk {

namespace {

constexpr wchar_t kFormFontFace[] = L"SimSun";
constexpr int kFormFontPixels = 12;

}  // namespace

OwnedFont form_font(unsigned dpi, int weight) {
    return OwnedFont(CreateFontW(-scale_for_dpi(kFormFontPixels, dpi), 0, 0, 0, weight, FALSE, FALSE, FALSE,
                                 DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                                 DEFAULT_PITCH | FF_DONTCARE, kFormFontFace));
}

}  // namespace trialdesk
