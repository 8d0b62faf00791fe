/*
 * Turns a FormControl description into a Win32 child window of the form. control_class picks the
 * window class by kind, and kind_style adds the styles for the kind and its flags.
 * create_form_control creates the window at 0,0 with zero size and the control's id. It then sets
 * the initial check state, the password character and the combo box entries.
 */
#include "shell/win32/control_factory.h"

#include <commctrl.h>

#include <string>

#include "shell/win32/control_ids.h"
#include "shell/win32/picture_box.h"
#include "shell/win32/wide_text.h"

namespace trialdesk {

namespace {

// List views, picture boxes and status bars get 0, so they carry only the common styles
// create_form_control adds.
DWORD kind_style(const FormControl& entry) {
    switch (entry.kind) {
    case ControlKind::group_box:
        return BS_GROUPBOX;
    case ControlKind::push_button:
        return WS_TABSTOP | BS_PUSHBUTTON;
    case ControlKind::check_box:
        return WS_TABSTOP | BS_AUTOCHECKBOX;
    case ControlKind::radio_button:
        return WS_TABSTOP | BS_AUTORADIOBUTTON;
    case ControlKind::label:
        // Page texts land in labels: an "&" is shown, never taken for a
        // mnemonic. SS_NOTIFY lets a label see the pointer (tool tips, the
        // press on the detail line).
        return SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_NOTIFY;
    case ControlKind::edit_box: {
        DWORD style = WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
        if (entry.flags & kPassword) style |= ES_PASSWORD;
        if (entry.flags & kIntegerInput) style |= ES_NUMBER;
        // The flags combine: a password box that is centred gets both ES_PASSWORD and ES_CENTER.
        if (entry.flags & kCentred) style |= ES_CENTER;
        return style;
    }
    case ControlKind::combo_box:
        // CBS_DROPDOWNLIST allows only the listed entries and no typed text, so a selection is
        // always an index into the list.
        return WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    case ControlKind::list_view:
    case ControlKind::picture_box:
    case ControlKind::status_bar:
        break;
    }
    return 0;
}

}  // namespace

const wchar_t* control_class(ControlKind kind) {
    switch (kind) {
    case ControlKind::group_box:
    case ControlKind::push_button:
    case ControlKind::check_box:
    case ControlKind::radio_button:
        return WC_BUTTONW;
    case ControlKind::label:
        return WC_STATICW;
    case ControlKind::edit_box:
        return WC_EDITW;
    case ControlKind::combo_box:
        return WC_COMBOBOXW;
    case ControlKind::list_view:
        return WC_LISTVIEWW;
    case ControlKind::status_bar:
        return STATUSCLASSNAMEW;
    case ControlKind::picture_box:
        break;
    }
    // Picture boxes fall through to the static class here, though create_form_control builds them
    // with create_picture_box.
    return WC_STATICW;
}

HWND create_form_control(const FormControl& entry, HWND window, bool starts_group) {
    // CreateWindowExW takes a child window's id in its HMENU argument.
    const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(control_id(entry.control)));
    if (entry.kind == ControlKind::picture_box) {
        // Returns early: kHidden, the group start and the kind's styles are not applied to a
        // picture box here.
        HWND box = create_picture_box(window, control_id(entry.control), RECT{});
        // Screen readers name the box by its text.
        SetWindowTextW(box, to_wide(entry.accessible_name).c_str());
        return box;
    }
    // Controls overlap (the group boxes hold theirs, edit boxes lie over
    // captions): none paints over a sibling above it.
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | kind_style(entry);
    if (!(entry.flags & kHidden)) style |= WS_VISIBLE;
    // WS_GROUP starts a new group, which ends the radio group before it for the arrow keys.
    if (starts_group) style |= WS_GROUP;
    // A combo box gets no window text; its entries go in as items below.
    const std::wstring text = entry.kind == ControlKind::combo_box ? std::wstring() : to_wide(entry.text);
    HWND control = CreateWindowExW(0, control_class(entry.kind), text.c_str(), style, 0, 0, 0, 0, window, id,
                                   nullptr, nullptr);
    // On failure nothing more is set and the caller gets null.
    if (control == nullptr) return nullptr;

    if (entry.kind == ControlKind::check_box || entry.kind == ControlKind::radio_button)
        SendMessageW(control, BM_SETCHECK, (entry.flags & kChecked) ? BST_CHECKED : BST_UNCHECKED, 0);
    if (entry.kind == ControlKind::edit_box && (entry.flags & kPassword))
        SendMessageW(control, EM_SETPASSWORDCHAR, L'*', 0);  // "*" for every character, as the form shows it
    if (entry.kind == ControlKind::combo_box) {
        for (const auto choice : entry.entries)
            if (!choice.empty())
                SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(to_wide(choice).c_str()));
        // The box is not sorted, so item i is the i-th non-empty entry, the same order entry_count
        // and the stored indexes assume. Entry 0 starts selected.
        SendMessageW(control, CB_SETCURSEL, 0, 0);
    }
    return control;
}

}  // namespace trialdesk
