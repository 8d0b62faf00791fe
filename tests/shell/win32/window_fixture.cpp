/*
 * Test helpers that drive the program window the way the window system and the user would, and
 * read back what its controls show. pump and pump_until stand in for the program's message loop,
 * passing each message through App::pre_translate before dispatch. Every input helper sends or
 * posts its messages and then pumps once, so the App's handlers have run by the time it returns.
 * WindowTest starts a demo service whose hook passes every answered target through gate_, then
 * builds the App on that service's port. gate_ is declared first and app_ last, so the App is
 * destroyed before the service and the service before the gate.
 */
#include "window_fixture.h"

#include <commctrl.h>

#include <iterator>
#include <string_view>

#include "shell/win32/wide_text.h"
#include "text/code_page.h"

namespace trialdesk::testing {

void pump(App& app) {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // A quit message is dropped rather than ending the pump, so later pumps in the same test
        // still run.
        if (message.message == WM_QUIT) continue;
        // Messages the App takes itself, such as dialog keys, are neither translated nor
        // dispatched.
        if (app.pre_translate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool pump_until(App& app, const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        pump(app);
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Sleeps up to 10 ms or until input arrives, so the loop does not spin while a worker
        // thread runs.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

std::string shown_text(HWND control) {
    const auto length = static_cast<int>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0));
    // One more than the length, for the terminating zero. WM_GETTEXT returns the count copied
    // without that zero, and the string is cut to that count.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto copied = SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return wide_to_utf8(text);
}

std::string shown_cell(HWND list, int row, int column) {
    // Cells longer than 1023 characters come back cut to that length.
    wchar_t buffer[1024] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = static_cast<int>(std::size(buffer));
    const auto length = SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return wide_to_utf8(std::wstring_view(buffer, static_cast<std::size_t>(length)));
}

bool shown_checked(HWND list, int row) {
    const auto state = SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK);
    // The state image index sits in bits 12 to 15. For a check-box list, index 2 is the ticked box
    // and 1 the empty one, so a ticked state of 0x2000 shifts to 2.
    return (static_cast<UINT>(state) >> 12) == 2;
}

std::string utf8(const GbkText& text) {
    return gbk_to_utf8(text);
}

void rest_pointer_on_cell(App& app, HWND list, int row, int column) {
    // On input, left carries the rectangle kind and top the column. For column 0, LVIR_BOUNDS
    // would give the whole row, so the label rectangle is asked for instead.
    RECT cell{column == 0 ? LVIR_LABEL : LVIR_BOUNDS, column, 0, 0};
    SendMessageW(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
    POINT at{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    POINT on_screen = at;
    ClientToScreen(list, &on_screen);
    // Where the tool tip control looks for the pointer, to place the tip
    // and to see whether it left.
    SetCursorPos(on_screen.x, on_screen.y);
    // Posted, not sent, so the move goes through the pump and pre_translate as real input does.
    PostMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    pump(app);
}

namespace {

BOOL CALLBACK read_shown_tip(HWND window, LPARAM text) {
    wchar_t name[32] = {};
    GetClassNameW(window, name, static_cast<int>(std::size(name)));
    // Other windows and hidden tips let the enumeration go on; the first visible tip's text is
    // taken and the walk stops.
    if (std::wstring_view(name) != TOOLTIPS_CLASSW || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<std::string*>(text) = shown_text(window);
    return FALSE;
}

}  // namespace

std::string shown_tool_tip() {
    std::string text;
    EnumThreadWindows(GetCurrentThreadId(), &read_shown_tip, reinterpret_cast<LPARAM>(&text));
    return text;
}

WindowTest::WindowTest()
    : demo_({.before_answer = [this](const std::string&, const std::string& target) { gate_.pass(target); }}) {
    EXPECT_TRUE(demo_.start(0));
    app_.emplace(Endpoints::demo(demo_.port()), App::Options{});
    pump(*app_);
}

WindowTest::~WindowTest() {
    // Held pages are let go first, so the runs that the App's clean-up waits for can end.
    gate_.release_all();
    app_.reset();  // the exit clean-up: waits for every run
}

void WindowTest::click(Control button) {
    SendMessageW(control(button), BM_CLICK, 0, 0);
    pump(*app_);
}

void WindowTest::type_into(Control box, std::wstring_view text) {
    HWND edit = control(box);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_CLEAR, 0, 0);
    // One WM_CHAR per character with a repeat count of 1, so the box's own filtering sees each
    // key.
    for (wchar_t c : text) SendMessageW(edit, WM_CHAR, c, 1);
    pump(*app_);
}

void WindowTest::press_key(UINT key) {
    HWND focus = GetFocus();
    const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    // lParam holds a repeat count of 1 and the scan code in bits 16 to 23; the release adds bit 30
    // (the key was down) and bit 31 (the key is going up).
    PostMessageW(focus, WM_KEYDOWN, key, 1 | (scan << 16));
    PostMessageW(focus, WM_KEYUP, key, 1 | (scan << 16) | (1u << 30) | (1u << 31));
    pump(*app_);
}

void WindowTest::click_row(int row, bool double_click) {
    RECT place{LVIR_BOUNDS, 0, 0, 0};
    if (row < window().row_count()) {
        SendMessageW(list(), LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&place));
    } else {
        GetClientRect(list(), &place);
        // A strip 4 pixels high at the foot of the client area, below the rows unless they fill
        // the list.
        place.top = place.bottom - 4;
    }
    // In the title cell, away from the check box.
    const POINT at{place.left + 120, (place.top + place.bottom) / 2};
    const LPARAM where = MAKELPARAM(at.x, at.y);
    PostMessageW(list(), WM_LBUTTONDOWN, MK_LBUTTON, where);
    PostMessageW(list(), WM_LBUTTONUP, 0, where);
    // Down, up, double-click, up: the order in which the window system reports a double click.
    if (double_click) {
        PostMessageW(list(), WM_LBUTTONDBLCLK, MK_LBUTTON, where);
        PostMessageW(list(), WM_LBUTTONUP, 0, where);
    }
    pump(*app_);
}

bool WindowTest::click_check_box(int row) {
    RECT place{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(list(), LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&place));
    LVHITTESTINFO hit{};
    // 8 pixels into the row, where the check box sits; the hit test confirms it before any click
    // is posted.
    hit.pt = {place.left + 8, (place.top + place.bottom) / 2};
    SendMessageW(list(), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (hit.iItem != row || !(hit.flags & LVHT_ONITEMSTATEICON)) return false;
    const LPARAM where = MAKELPARAM(hit.pt.x, hit.pt.y);
    PostMessageW(list(), WM_LBUTTONDOWN, MK_LBUTTON, where);
    PostMessageW(list(), WM_LBUTTONUP, 0, where);
    pump(*app_);
    return true;
}

void WindowTest::sign_in(std::wstring_view name, std::wstring_view password) {
    type_into(Control::编辑框_用户名, name);
    type_into(Control::编辑框_密码, password);
    click(Control::按钮_登陆);
}

void WindowTest::collect() {
    click(Control::按钮_采集);
    ASSERT_TRUE(wait_until([&] { return window().text(Control::按钮_采集) == gbk(u8"开始采集"); }));
}

std::size_t WindowTest::requests_for(const std::string& target_part) const {
    std::size_t count = 0;
    // Each request whose text contains target_part anywhere counts once, e.g. a host name or a
    // page path such as /list-3.html.
    for (const auto& request : demo_.requests()) count += request.find(target_part) != std::string::npos;
    return count;
}

}  // namespace trialdesk::testing
