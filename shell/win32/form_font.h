#pragma once

#include <windows.h>

#include "shell/win32/handles.h"

namespace trialdesk {

// The form's font, the one it was laid out for: SimSun (宋体), on every
// Windows, `pixels` high (12 at 96 dpi, scaled with the form). Its Latin
// letters and blanks are half as wide as a Chinese character, so captions
// fit their controls and the five-blank gaps in the filter captions are as
// wide as the edit boxes laid over them.
OwnedFont form_font(int pixels, int weight = FW_NORMAL);

}  // namespace trialdesk
