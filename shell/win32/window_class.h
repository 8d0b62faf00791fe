#pragma once

#include <windows.h>

namespace trialdesk {

// Registers one of the program's window classes, once per process (a
// second call for the same name does nothing). The class holds
// DefWindowProcW: each window takes its own procedure once it is made.
// A framed class draws the form's background and the arrow pointer and
// carries the program's icon; a bare one is for message-only windows.
void register_window_class(const wchar_t* name, bool framed);

}  // namespace trialdesk
