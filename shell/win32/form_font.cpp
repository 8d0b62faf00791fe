/*
 * Makes the form's SimSun font. The negative height asks for a character height of `pixels` rather
 * than a cell height, so 12 gives glyphs 12 pixels high.
 */
#include "shell/win32/form_font.h"

namespace trialdesk {

namespace {

constexpr wchar_t kFormFontFace[] = L"SimSun";

}  // namespace

OwnedFont form_font(int pixels, int weight) {
    return OwnedFont(CreateFontW(-pixels, 0, 0, 0, weight, FALSE, FALSE, FALSE,
                                 DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                                 DEFAULT_PITCH | FF_DONTCARE, kFormFontFace));
}

}  // namespace trialdesk
