#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "demo/demo_service.h"
#include "service/controls.h"
#include "shell/win32/app.h"
#include "shell/win32/main_window.h"
#include "support/gbk_print.h"
#include "support/request_gate.h"

namespace trialdesk::testing {

// Carries out the UI thread's messages, as the program's message loop does,
// until `condition` holds; false when it still does not after ten seconds.
bool pump_until(App& app, const std::function<bool()>& condition,
                std::chrono::milliseconds limit = std::chrono::seconds(10));
// Carries out the messages waiting now.
void pump(App& app);

// What a control shows: its window text (WM_GETTEXT), as a screen reader
// reads it, in UTF-8.
std::string shown_text(HWND control);
// A list cell as the control shows it (LVM_GETITEMTEXTW), in UTF-8.
std::string shown_cell(HWND list, int row, int column);
// A list row's check box as the control shows it (LVM_GETITEMSTATE).
bool shown_checked(HWND list, int row);
std::string utf8(const GbkText& text);

// Puts the pointer on the middle of a list cell and moves it there, as the
// mouse does: the cursor goes there (SetCursorPos) and the list gets the
// move (WM_MOUSEMOVE), through the message loop. A tool tip shows only
// after the pointer rested a while: wait for it.
void rest_pointer_on_cell(App& app, HWND list, int row, int column);
// The text of the tool tip shown now (a visible tooltips_class32 window of
// this thread, read with WM_GETTEXT), in UTF-8; empty when none is shown.
std::string shown_tool_tip();

// The real program (App with its Win32 window) against a demo trial service
// of its own on 127.0.0.1, with a gate to hold pages.
class WindowTest : public ::testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;

    MainWindow& window() { return app_->window(); }
    HWND control(Control which) { return window().control(which); }
    HWND list() { return control(Control::超级列表框1); }

    // A press of a button as the user makes it (BM_CLICK: down and up).
    void click(Control button);
    // Types into an edit box as the user does: the box gets the focus, its
    // text is selected and replaced character by character (WM_CHAR).
    void type_into(Control box, std::wstring_view text);
    // A key pressed and released on the control with the focus, through
    // the message loop (and so through the dialog keys).
    void press_key(UINT key);
    // A left click on a row of the list (or below the rows when `row` is
    // past the last), through the message loop.
    void click_row(int row, bool double_click = false);
    // A left click on a row's check box; false when no check box is there.
    bool click_check_box(int row);
    bool wait_until(const std::function<bool()>& condition) { return pump_until(*app_, condition); }

    void sign_in(std::wstring_view name = L"demo", std::wstring_view password = L"demo123");
    // Collects 全部商品 with the form's other choices; waits for the end.
    void collect();

    std::string list_target(int page) const { return "/list-" + std::to_string(page) + ".html"; }
    std::size_t requests_for(const std::string& target_part) const;

    RequestGate gate_;
    demo::DemoService demo_;
    std::optional<App> app_;
};

}  // namespace trialdesk::testing
