#pragma once

#include <windows.h>

#include "shell/form_layout.h"

namespace trialdesk {

// Creates one control of the form's table as a child of the window, with
// its caption, style and Win32 control ID (control_ids.h), unplaced and
// without a font: the window places every control for its monitor's
// density and sets the form's font. Every control is a child of the window
// itself, also those that the form draws inside a group box, so that their
// notifications reach the window; `starts_group` marks the first control
// of a group for the dialog keys (arrows move within a group, Tab from
// group to group). The list view and the status bar are made elsewhere.
HWND create_form_control(const FormControl& entry, HWND window, bool starts_group);

// The window class of each kind of control.
const wchar_t* control_class(ControlKind kind);

}  // namespace trialdesk
