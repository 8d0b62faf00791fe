#include "shell/win32/cell_tips.h"

#include <windowsx.h>

#include <utility>

namespace trialdesk {

namespace {

constexpr UINT_PTR kSubclassId = 0x7469;  // one of these per list

TTTOOLINFOW list_tool(HWND list) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // The whole list is the tool, and it is also the window asked for the
    // text: the question comes to the list, where this answers it, and
    // the list's parent never sees it.
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = list;
    tool.uId = reinterpret_cast<UINT_PTR>(list);
    return tool;
}

bool is_mouse_message(UINT message) {
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return true;
    default:
        return false;
    }
}

}  // namespace

CellTips::CellTips(HWND tool_tips, HWND list, TextOf text_of)
    : tool_tips_(tool_tips), list_(list), text_of_(std::move(text_of)) {
    TTTOOLINFOW tool = list_tool(list_);
    tool.lpszText = LPSTR_TEXTCALLBACKW;  // asked each time it shows
    SendMessageW(tool_tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SetWindowSubclass(list_, &CellTips::list_procedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

CellTips::~CellTips() {
    detach();
}

void CellTips::detach() {
    if (!list_) return;
    RemoveWindowSubclass(list_, &CellTips::list_procedure, kSubclassId);
    if (IsWindow(tool_tips_)) {
        TTTOOLINFOW tool = list_tool(list_);
        SendMessageW(tool_tips_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    list_ = nullptr;
}

LRESULT CALLBACK CellTips::list_procedure(HWND list, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                          DWORD_PTR self_data) {
    auto* self = reinterpret_cast<CellTips*>(self_data);
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lparam);
        if (header->hwndFrom == self->tool_tips_ && header->code == TTN_GETDISPINFOW) {
            self->answer(*reinterpret_cast<NMTTDISPINFOW*>(lparam));
            return 0;
        }
    } else if (is_mouse_message(message)) {
        if (message == WM_MOUSEMOVE) self->pointer_at({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
        // Relayed here rather than by the tool tip control's own subclass
        // (TTF_SUBCLASS), so that the cell is known before the control
        // sees the move.
        const DWORD at = GetMessagePos();
        MSG relayed{list, message, wparam, lparam, static_cast<DWORD>(GetMessageTime()),
                    {GET_X_LPARAM(at), GET_Y_LPARAM(at)}};
        SendMessageW(self->tool_tips_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    } else if (message == WM_NCDESTROY) {
        self->detach();
    }
    return DefSubclassProc(list, message, wparam, lparam);
}

void CellTips::pointer_at(POINT at) {
    LVHITTESTINFO hit{};
    hit.pt = at;
    const int row = static_cast<int>(SendMessageW(list_, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    const int column = row >= 0 ? hit.iSubItem : -1;
    if (row == row_ && column == column_) return;
    row_ = row;
    column_ = column;
    // The whole list is one tool: a tip shown for the cell the pointer
    // left goes, and the next rest shows the new cell's.
    SendMessageW(tool_tips_, TTM_POP, 0, 0);
}

void CellTips::answer(NMTTDISPINFOW& asked) {
    shown_ = row_ >= 0 ? text_of_(row_, column_) : std::wstring();
    // An empty text shows no tip.
    asked.lpszText = shown_.data();
    asked.szText[0] = L'\0';
    asked.hinst = nullptr;
}

}  // namespace trialdesk
