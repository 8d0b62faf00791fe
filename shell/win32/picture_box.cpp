#include "shell/win32/picture_box.h"

namespace trialdesk {

HWND create_picture_box(HWND parent, int control_id, const RECT& where) {
    return CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_GRAYFRAME, where.left, where.top,
                           where.right - where.left, where.bottom - where.top, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(control_id)), nullptr, nullptr);
}

void show_picture(HWND, const ByteBuffer&) {}

}  // namespace trialdesk
