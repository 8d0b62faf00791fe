#include <windows.h>
#include <commctrl.h>

#include <string>

#include "service/run_progress.h"
#include "shell/form_fit.h"
#include "shell/form_layout.h"
#include "shell/win32/dpi_scale.h"
#include "shell/win32/wide_text.h"
#include "window_fixture.h"

namespace trialdesk {
namespace {

using testing::WindowTest;

std::wstring window_text(HWND control) {
    wchar_t text[256] = {};
    GetWindowTextW(control, text, static_cast<int>(std::size(text)));
    return text;
}

// How wide a text is in a control's own font, as the control draws it.
int text_width(HWND control, std::wstring_view text) {
    HDC dc = GetDC(control);
    const HGDIOBJ old_font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old_font);
    ReleaseDC(control, dc);
    return size.cx;
}

int client_width(HWND control) {
    RECT client{};
    GetClientRect(control, &client);
    return client.right;
}

class FormScaleTest : public WindowTest {
protected:
    // The window's monitor has this free area from now on.
    void use_work_area(const RECT& work) {
        window().work_area_of = [work](HMONITOR) { return work; };
    }
    // The system moves the window onto a monitor of `dpi` and suggests a
    // rectangle for the form at that density.
    void move_to_density(unsigned dpi) {
        RECT suggested{0, 0, scale_for_dpi(kClientWidth, dpi), scale_for_dpi(kClientHeight, dpi)};
        AdjustWindowRectExForDpi(&suggested, static_cast<DWORD>(GetWindowLongW(window().handle(), GWL_STYLE)), FALSE,
                                 0, dpi);
        OffsetRect(&suggested, -suggested.left, -suggested.top);
        SendMessageW(window().handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        testing::pump(*app_);
    }
    RECT client_place(HWND child) {
        RECT place{};
        GetWindowRect(child, &place);
        MapWindowPoints(nullptr, window().handle(), reinterpret_cast<POINT*>(&place), 2);
        return place;
    }
};

// On a screen lower than the form at its density, the whole form is made
// smaller, font and all, until the window with its frame lies on the
// screen's free area: at start-up and when it moves to another monitor.
TEST_F(FormScaleTest, TheWholeFormOnEachScreen) {
    const struct {
        const char* screen;
        unsigned dpi;  // 0: at start-up, on the monitor of 96 dpi
        RECT work;
        FormScale scale;
    } cases[] = {
        // The scales for Wine's frames, which stay as at 96 dpi.
        {"1024 x 600 at 100 %, at start-up", 0, {0, 0, 1024, 560}, {10, 12}},
        {"1280 x 800 at 150 %", 144, {0, 0, 1280, 740}, {14, 12}},
        {"1366 x 768 at 125 %", 120, {0, 0, 1366, 718}, {13, 12}},
        {"1920 x 1080 at 150 %: as the density makes it", 144, {0, 0, 1920, 1020}, {144, 96}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        use_work_area(c.work);
        if (c.dpi == 0) {
            window().show();
        } else {
            move_to_density(c.dpi);
        }
        EXPECT_EQ(window().scale(), c.scale);
        RECT frame{};
        GetWindowRect(window().handle(), &frame);
        EXPECT_GE(frame.left, c.work.left);
        EXPECT_GE(frame.top, c.work.top);
        EXPECT_LE(frame.right, c.work.right);
        EXPECT_LE(frame.bottom, c.work.bottom);
        RECT client{};
        GetClientRect(window().handle(), &client);
        EXPECT_EQ(client.right, c.scale.apply(kClientWidth));
        EXPECT_EQ(client.bottom, c.scale.apply(kClientHeight));
        LOGFONTW face{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control(Control::标签2), WM_GETFONT, 0, 0)), sizeof(face),
                   &face);
        EXPECT_EQ(face.lfHeight, -c.scale.apply(kFormFontPixels));
        // Every control in the client area, the status bar along its bottom.
        for (const FormControl& entry : form_controls()) {
            if (entry.kind == ControlKind::combo_box) continue;  // its height is its list's
            SCOPED_TRACE(form_name(entry.control));
            const RECT place = client_place(control(entry.control));
            EXPECT_GE(place.left, 0);
            EXPECT_GE(place.top, 0);
            EXPECT_LE(place.right, client.right);
            EXPECT_LE(place.bottom, client.bottom);
        }
        EXPECT_EQ(client_place(window().status_bar()).bottom, client.bottom);
    }
}

// What every control shows is whole at each density, as the screen shows
// it: the text's extent in the control's font within the room the control
// gives it, and the list's columns beside its vertical scroll bar.
TEST_F(FormScaleTest, EveryCaptionWholeAndEveryColumnInViewAtEachDensity) {
    sign_in();
    collect();  // more rows than the list shows: it has its scroll bar
    ASSERT_GT(window().row_count(), 30);
    window().set_run_progress(RunKind::apply, apply_progress(100, 100, 86'400'000));
    // At 96, 120, 144 and 192 dpi with room for the form, and made smaller
    // for 1280 x 800 at 150 % and 1024 x 600, where the system's check
    // boxes and arrows keep the density's size.
    const struct {
        unsigned dpi;
        RECT work;
        FormScale scale;
    } cases[] = {
        {96, {0, 0, 3840, 2100}, {96, 96}},   {120, {0, 0, 3840, 2100}, {120, 96}},
        {144, {0, 0, 3840, 2100}, {144, 96}}, {192, {0, 0, 3840, 2100}, {192, 96}},
        {144, {0, 0, 1280, 740}, {14, 12}},   {96, {0, 0, 1024, 560}, {10, 12}},
    };
    for (const auto& c : cases) {
        const unsigned dpi = c.dpi;
        SCOPED_TRACE(::testing::Message() << dpi << " dpi, " << c.work.right << " x " << c.work.bottom);
        use_work_area(c.work);
        move_to_density(dpi);
        ASSERT_EQ(window().scale(), c.scale);
        const int edge = GetSystemMetricsForDpi(SM_CXEDGE, dpi);
        for (const FormControl& entry : form_controls()) {
            SCOPED_TRACE(form_name(entry.control));
            HWND child = control(entry.control);
            const std::wstring text = window_text(child);
            switch (entry.kind) {
            case ControlKind::label:
                EXPECT_LE(text_width(child, text), client_width(child));
                break;
            case ControlKind::push_button:
            case ControlKind::group_box:
                // Inside the frame the button or box draws around it.
                EXPECT_LE(text_width(child, text) + 4 * edge, client_width(child));
                break;
            case ControlKind::check_box:
            case ControlKind::radio_button:
                // After the box or circle and its gap.
                if (text.empty()) break;
                EXPECT_LE(text_width(child, text) + GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi) + 2 * edge,
                          client_width(child));
                break;
            case ControlKind::edit_box: {
                RECT area{};
                SendMessageW(child, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
                const std::wstring widest = (entry.flags & kIntegerInput) ? L"1000" : text;
                EXPECT_LE(text_width(child, widest), area.right - area.left);
                break;
            }
            case ControlKind::combo_box: {
                COMBOBOXINFO info{};
                info.cbSize = sizeof(info);
                ASSERT_TRUE(GetComboBoxInfo(child, &info));
                for (const auto choice : entry.entries) {
                    if (choice.empty()) continue;
                    EXPECT_LE(text_width(child, to_wide(choice)), info.rcItem.right - info.rcItem.left);
                }
                break;
            }
            case ControlKind::status_bar:
                for (int part = 0; part < 3; ++part) {
                    RECT area{};
                    SendMessageW(child, SB_GETRECT, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(&area));
                    EXPECT_LE(text_width(child, to_wide(window().part_text(part))) + 2 * edge,
                              area.right - area.left)
                        << "part " << part;
                }
                break;
            case ControlKind::list_view:
            case ControlKind::picture_box:
                break;
            }
        }
        // The longest text a run shows: a day's interval after a hundred
        // rows, in the form's font.
        HWND bar = window().progress_bar();
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(bar, WM_GETFONT, 0, 0)),
                  reinterpret_cast<HFONT>(SendMessageW(window().status_bar(), WM_GETFONT, 0, 0)));
        EXPECT_LE(text_width(bar, window_text(bar)), client_width(bar));

        // The columns beside the list's vertical scroll bar, each title whole.
        HWND list = control(Control::超级列表框1);
        EXPECT_TRUE(GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL);
        int columns_width = 0;
        for (int column = 0; column < kColumnCount; ++column) {
            SCOPED_TRACE(column);
            const int width = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
            columns_width += width;
            if (width == 0) continue;
            const std::wstring title = to_wide(list_columns()[static_cast<std::size_t>(column)].title);
            EXPECT_LE(static_cast<int>(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(title.c_str()))) +
                          4 * edge,
                      width);
        }
        EXPECT_LE(columns_width, client_width(list));
    }
}

}  // namespace
}  // namespace trialdesk
