#pragma once

#include <windows.h>

#include "text/gbk_text.h"

namespace trialdesk {

// Placeholder until the picture box lands: a framed static control.
HWND create_picture_box(HWND parent, int control_id, const RECT& where);
void show_picture(HWND box, const ByteBuffer& picture);

}  // namespace trialdesk
