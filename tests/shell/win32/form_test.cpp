/*
 * Checks the Win32 main window against the form tables: a fixed frame with the client area at the
 * form's size for the window's dpi, and each control's class, caption, style flags, starting state
 * and scaled place. It also checks edit boxes lying over a caption's gap and above it in z-order,
 * the list view's columns, the status bar's three parts, the font and the coloured labels. Finally
 * it checks how scale_for_dpi rounds. The helpers read a control's class name, reinterpret table
 * texts as UTF-8 bytes, list which controls start disabled, and map a child's screen rectangle
 * into the frame's client coordinates.
 */
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>

#include "shell/form_layout.h"
#include "shell/win32/control_ids.h"
#include "shell/win32/dpi_scale.h"
#include "shell/win32/wide_text.h"
#include "window_fixture.h"

namespace trialdesk {
namespace {

using testing::shown_text;
using testing::WindowTest;

// The buffer holds 63 characters, which is ample for the class names compared here, the longest
// being msctls_statusbar32.
std::wstring class_of(HWND control) {
    wchar_t name[64] = {};
    GetClassNameW(control, name, static_cast<int>(std::size(name)));
    return name;
}

// The char8_t bytes are copied unchanged, so table texts can be compared with wide_to_utf8 results
// as std::string.
std::string utf8_of(std::u8string_view text) {
    return {text.begin(), text.end()};
}

// These controls must be disabled when the window opens; every other control in the tables must be
// enabled.
bool starts_disabled(Control control) {
    switch (control) {
    case Control::组合框_价格:
    case Control::组合框_人气:
    case Control::组合框_份数:
    case Control::组合框_剩余份数:
    case Control::按钮_全选:
    case Control::按钮_采集:
    case Control::按钮_开始申请:
    case Control::按钮_清空列表:
        return true;
    default:
        return false;
    }
}

// Where a control of the table sits in the window's client area.
RECT client_place(HWND window, HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    // The rectangle is passed as two POINTs, its corners, both turned from screen coordinates into
    // the frame's client coordinates.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

using FormTest = WindowTest;

TEST_F(FormTest, TheWindowHasAFixedFrameAndTheFormsSize) {
    HWND frame = window().handle();
    EXPECT_EQ(shown_text(frame), "TrialDesk - publisher.trialdesk.localhost:" + std::to_string(demo_.port()));
    // A minimize box but no maximize box and no sizing border: the user cannot change the form's
    // size.
    const auto style = static_cast<DWORD>(GetWindowLongW(frame, GWL_STYLE));
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_TRUE(IsWindowVisible(frame));
    RECT client{};
    GetClientRect(frame, &client);
    EXPECT_EQ(client.right, scale_for_dpi(kClientWidth, window().dpi()));
    EXPECT_EQ(client.bottom, scale_for_dpi(kClientHeight, window().dpi()));
}

TEST_F(FormTest, EveryControlAsTheTablesSay) {
    HWND frame = window().handle();
    for (const FormControl& entry : form_controls()) {
        SCOPED_TRACE(form_name(entry.control));
        // Looking up the child by its numeric id must find the same handle that window().control
        // returns.
        HWND child = GetDlgItem(frame, control_id(entry.control));
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child, window().control(entry.control));
        EXPECT_EQ(IsWindowVisible(child) != FALSE, !(entry.flags & kHidden));
        // This holds both ways: a listed control must be disabled and an unlisted one enabled.
        EXPECT_EQ(IsWindowEnabled(child) == FALSE, starts_disabled(entry.control));

        const auto style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
        switch (entry.kind) {
        case ControlKind::push_button:
        case ControlKind::group_box:
        case ControlKind::label:
            EXPECT_EQ(shown_text(child), utf8_of(entry.text));
            break;
        case ControlKind::check_box:
        case ControlKind::radio_button:
            EXPECT_EQ(class_of(child), L"Button");
            EXPECT_EQ(shown_text(child), utf8_of(entry.text));
            EXPECT_EQ(SendMessageW(child, BM_GETCHECK, 0, 0) == BST_CHECKED, (entry.flags & kChecked) != 0);
            break;
        case ControlKind::edit_box:
            EXPECT_EQ(class_of(child), L"Edit");
            EXPECT_EQ(shown_text(child), utf8_of(entry.text));
            EXPECT_EQ((style & ES_NUMBER) != 0, (entry.flags & kIntegerInput) != 0);
            EXPECT_EQ((style & ES_PASSWORD) != 0, (entry.flags & kPassword) != 0);
            if (entry.flags & kPassword) {
                EXPECT_EQ(SendMessageW(child, EM_GETPASSWORDCHAR, 0, 0), L'*');
            }
            break;
        case ControlKind::combo_box: {
            EXPECT_EQ(class_of(child), L"ComboBox");
            // The low two style bits hold the combo box type, which must be the drop-down list
            // that cannot be typed into.
            EXPECT_EQ(style & 3u, static_cast<DWORD>(CBS_DROPDOWNLIST));
            std::vector<std::string> entries;
            for (int i = 0; i < SendMessageW(child, CB_GETCOUNT, 0, 0); ++i) {
                wchar_t item[64] = {};
                SendMessageW(child, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
                entries.push_back(wide_to_utf8(item));
            }
            std::vector<std::string> expected;
            // Empty table entries are not put into the box, so they are left out of the expected
            // list too.
            for (auto choice : entry.entries)
                if (!choice.empty()) expected.push_back(utf8_of(choice));
            EXPECT_EQ(entries, expected);
            // Each combo box starts with its first entry selected.
            EXPECT_EQ(SendMessageW(child, CB_GETCURSEL, 0, 0), 0);
            break;
        }
        case ControlKind::list_view:
            EXPECT_EQ(class_of(child), L"SysListView32");
            break;
        case ControlKind::status_bar:
            EXPECT_EQ(class_of(child), L"msctls_statusbar32");
            break;
        case ControlKind::picture_box:
            break;
        }

        // In its place, at the form's size: the edit boxes over a caption's
        // gap are placed by the gap, the combo boxes' height is their list's,
        // and the status bar lies along the bottom edge.
        if (entry.kind == ControlKind::status_bar || entry.kind == ControlKind::combo_box ||
            (entry.flags & kOverCaptionGap))
            continue;
        const RECT place = client_place(frame, child);
        int x = entry.x, y = entry.y;
        // A child's table position is relative to its parent box, so the parent's form position is
        // added; only one level of nesting is counted.
        if (entry.parent) {
            x += form_control(*entry.parent).x;
            y += form_control(*entry.parent).y;
        }
        const unsigned dpi = window().dpi();
        EXPECT_EQ(place.left, scale_for_dpi(x, dpi));
        EXPECT_EQ(place.top, scale_for_dpi(y, dpi));
        // A radio button without a caption is no wider than its circle.
        if (entry.kind == ControlKind::radio_button && entry.text.empty()) {
            // Widths are compared as the difference of the two scaled edges, as the window rounds
            // each edge separately; at 144 dpi, x 1 and width 1 give scale(2) − scale(1) = 3 − 2 =
            // 1, not scale(1) = 2.
            EXPECT_LE(place.right - place.left, scale_for_dpi(x + entry.width, dpi) - scale_for_dpi(x, dpi));
            // Its right edge also stays within 24 form pixels of the parent's left, the room of
            // the circle alone.
            EXPECT_LE(place.right, scale_for_dpi(form_control(*entry.parent).x + 24, dpi));
        } else {
            EXPECT_EQ(place.right - place.left, scale_for_dpi(x + entry.width, dpi) - scale_for_dpi(x, dpi));
        }
        // The height is checked edge by edge, just like the width.
        EXPECT_EQ(place.bottom - place.top, scale_for_dpi(y + entry.height, dpi) - scale_for_dpi(y, dpi));
    }
}

TEST_F(FormTest, EditBoxesLieOverTheGapOfTheirCaptionWithinTheirBox) {
    HWND frame = window().handle();
    for (const FormControl& entry : form_controls()) {
        if (!(entry.flags & kOverCaptionGap)) continue;
        SCOPED_TRACE(form_name(entry.control));
        const RECT box = client_place(frame, window().control(entry.control));
        const RECT caption = client_place(frame, window().control(*entry.buddy));
        // The box may be wider than the table's width, but never narrower.
        EXPECT_GE(box.right - box.left, scale_for_dpi(entry.width, window().dpi()));
        // Strictly inside the caption horizontally, so that the caption shows on both sides of the
        // box.
        EXPECT_GT(box.left, caption.left);
        EXPECT_LT(box.right, caption.right);
        // Above the caption, so that it is drawn over it.
        bool box_above = false;
        // Siblings are walked from the top of the z-order downward; the box must be met before its
        // caption.
        for (HWND child = GetWindow(frame, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (child == window().control(entry.control)) box_above = true;
            if (child == window().control(*entry.buddy)) break;
        }
        EXPECT_TRUE(box_above);
    }
}

TEST_F(FormTest, ListColumnsAndStyles) {
    const auto extended = static_cast<DWORD>(SendMessageW(list(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    EXPECT_TRUE(extended & LVS_EX_CHECKBOXES);
    EXPECT_TRUE(extended & LVS_EX_GRIDLINES);
    EXPECT_TRUE(extended & LVS_EX_FULLROWSELECT);
    const auto style = static_cast<DWORD>(GetWindowLongW(list(), GWL_STYLE));
    EXPECT_EQ(style & LVS_TYPEMASK, static_cast<DWORD>(LVS_REPORT));
    // Report view with single selection, so at most one row is selected at a time.
    EXPECT_TRUE(style & LVS_SINGLESEL);

    const auto columns = list_columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        SCOPED_TRACE(i);
        wchar_t title[64] = {};
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = title;
        column.cchTextMax = static_cast<int>(std::size(title));
        // LVM_GETCOLUMNW returns zero on failure, and then the column's fields cannot be read.
        ASSERT_TRUE(SendMessageW(list(), LVM_GETCOLUMNW, i, reinterpret_cast<LPARAM>(&column)));
        EXPECT_EQ(wide_to_utf8(title), utf8_of(columns[i].title));
        // The list itself holds the width scaled for the dpi.
        EXPECT_EQ(column.cx, scale_for_dpi(columns[i].width, window().dpi()));
        // The window ops speak the form's pixels.
        EXPECT_EQ(window().column_width(static_cast<int>(i)), columns[i].width);
    }
}

TEST_F(FormTest, StatusBarHasThreePartsWithTheirTexts) {
    HWND bar = window().status_bar();
    int edges[4] = {};
    // With four slots offered, the bar must report exactly three parts.
    ASSERT_EQ(SendMessageW(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)), 3);
    // Part edges are right edges at 200 and 350 form pixels, scaled; the last, -1, runs to the
    // bar's right end.
    EXPECT_EQ(edges[0], scale_for_dpi(200, window().dpi()));
    EXPECT_EQ(edges[1], scale_for_dpi(350, window().dpi()));
    EXPECT_EQ(edges[2], -1);
    const auto parts = status_parts();
    for (int part = 0; part < 3; ++part) {
        wchar_t text[64] = {};
        SendMessageW(bar, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(wide_to_utf8(text), utf8_of(parts[static_cast<std::size_t>(part)].text));
        // part_text gives the part's text as GBK, and the bar itself shows it as wide text.
        EXPECT_EQ(window().part_text(part), gbk(parts[static_cast<std::size_t>(part)].text));
    }
}

TEST_F(FormTest, EveryControlDrawsInTheFormsFont) {
    for (const FormControl& entry : form_controls()) {
        SCOPED_TRACE(form_name(entry.control));
        auto font = reinterpret_cast<HFONT>(SendMessageW(window().control(entry.control), WM_GETFONT, 0, 0));
        // Picture boxes are skipped, as they are not required to have a font.
        if (entry.kind == ControlKind::picture_box) continue;
        ASSERT_NE(font, nullptr);
        LOGFONTW face{};
        ASSERT_TRUE(GetObjectW(font, sizeof(face), &face));
        EXPECT_EQ(std::wstring(face.lfFaceName), L"SimSun");
        // A negative lfHeight gives the character height in pixels: 12 form pixels, scaled for the
        // dpi.
        EXPECT_EQ(face.lfHeight, -scale_for_dpi(12, window().dpi()));
    }
}

TEST_F(FormTest, RedAndBlueLabels) {
    HDC dc = GetDC(window().handle());
    const auto colour_of = [&](Control label) {
        // An odd colour is set first, so that the colour read back is the one the window procedure
        // set, not one left from an earlier call.
        SetTextColor(dc, RGB(1, 2, 3));
        // The message goes straight to the frame, just as the system sends it before drawing a
        // static control, and the handler sets the text colour on the given DC.
        SendMessageW(window().handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(window().control(label)));
        return GetTextColor(dc);
    };
    EXPECT_EQ(colour_of(Control::标签_登陆状态), RGB(0xff, 0, 0));
    EXPECT_EQ(colour_of(Control::标签_商品详情), RGB(0, 0, 0xff));
    // A plain label gets neither of the two colours.
    EXPECT_NE(colour_of(Control::标签_份数), RGB(0xff, 0, 0));
    EXPECT_NE(colour_of(Control::标签_份数), RGB(0, 0, 0xff));
    ReleaseDC(window().handle(), dc);
}

TEST(DpiScale, LengthsGrowWithTheDensityAndRound) {
    EXPECT_EQ(scale_for_dpi(677, 96), 677);
    // 677 × 144 / 96 = 1015.5, and the half rounds up to 1016.
    EXPECT_EQ(scale_for_dpi(677, 144), 1016);  // 1015.5
    EXPECT_EQ(scale_for_dpi(605, 192), 1210);
    EXPECT_EQ(scale_for_dpi(7, 120), 9);  // 8.75
    // −1 × 1.5 = −1.5 becomes −2, so halves round away from zero for negative lengths as well.
    EXPECT_EQ(scale_for_dpi(-1, 144), -2);
}

}  // namespace
}  // namespace trialdesk
