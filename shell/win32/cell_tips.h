#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>

namespace trialdesk {

// A tool tip for the cell of a report-mode list view that the pointer rests
// on, shown by a tool tip control of the window's: the list is one tool of
// it, and the cell under the pointer decides the text.
//
// The list's own info tips (LVS_EX_INFOTIP, LVN_GETINFOTIP) are not used:
// Wine's list view never asks for them, whether the label is cut short or
// not and wherever the pointer is, so a tip there shows only on Windows.
//
// Installs itself on the list (a subclass, which watches the pointer and
// answers the tool tip control) and takes itself off again when it goes or
// when the list does; the list and the tool tip control stay their
// window's.
class CellTips {
public:
    // The text for a cell, in UTF-16; empty when the cell has none.
    using TextOf = std::function<std::wstring(int row, int column)>;

    CellTips(HWND tool_tips, HWND list, TextOf text_of);
    ~CellTips();
    CellTips(const CellTips&) = delete;
    CellTips& operator=(const CellTips&) = delete;

private:
    static LRESULT CALLBACK list_procedure(HWND list, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                           DWORD_PTR self);
    // The pointer moved to client point `at` of the list.
    void pointer_at(POINT at);
    void answer(NMTTDISPINFOW& asked);
    void detach();

    HWND tool_tips_ = nullptr;
    HWND list_ = nullptr;  // null once the list is gone
    TextOf text_of_;
    int row_ = -1;  // the cell under the pointer, -1 when none
    int column_ = -1;
    // The text last given to the tool tip control, which reads it after
    // the answer.
    std::wstring shown_;
};

}  // namespace trialdesk
