/*
 * Exercises the form's own behaviour without running a collection: the number boxes, the radio
 * groups and their combo boxes, select-all and clear, keyboard navigation, the list's context menu
 * with its copy, open and export entries, a failed sign-in's tool tip, the picture box, a change
 * of monitor density, and choices kept in the registry. Rows go straight into the model from
 * catalogue trials, and buttons are turned on by hand where a sign-in would do it. catch_menus
 * replaces the window's menu tracking, so a test reads the entries offered and picks one without a
 * modal menu loop. ExportTest adds a per-process temporary folder and injected file dialogs.
 */
#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "demo/catalogue.h"
#include "demo/listing_page.h"
#include "shell/csv_text.h"
#include "shell/form_layout.h"
#include "shell/win32/clipboard.h"
#include "shell/win32/control_ids.h"
#include "shell/win32/dpi_scale.h"
#include "shell/win32/picture_box.h"
#include "shell/win32/registry_store.h"
#include "shell/win32/wide_text.h"
#include "support/trial_row.h"
#include "text/code_page.h"
#include "window_fixture.h"

namespace trialdesk {
namespace {

using testing::shown_checked;
using testing::shown_text;
using testing::utf8;
using testing::WindowTest;

// The form's own handlers, the keyboard, the list's menu and export, tool
// tips and the monitor's density, as the user meets them.
class WindowUseTest : public WindowTest {
protected:
    // The host and port part of the demo's addresses; with port 8080 it is
    // ".trialdesk.localhost:8080".
    std::string suffix() const { return ".trialdesk.localhost:" + std::to_string(demo_.port()); }

    // A row for a catalogue trial, as a collection writes it.
    void add_trial_row(int id) {
        // Row numbers start at 1: with two rows present, the new row is numbered 3.
        window().append_row(testing::trial_row_cells(window().row_count() + 1, id, suffix()));
    }
    // Turned on directly, where a sign-in would otherwise do it.
    void enable_buttons() {
        for (Control button : {Control::按钮_全选, Control::按钮_采集, Control::按钮_开始申请, Control::按钮_清空列表})
            window().set_enabled(button, true);
    }
    // A key pressed with Shift held.
    void press_shifted(UINT key) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        // Setting the high bit marks Shift as down in this thread's key state while the key is
        // handled; the same array then clears it.
        keys[VK_SHIFT] = 0x80;
        SetKeyboardState(keys);
        press_key(key);
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    }

    // The menu as it was shown: each entry's text, " (off)" after the ones
    // that cannot be chosen, "-" for the separator; then `choice` is made.
    std::vector<std::string> menu_entries;
    int menu_choice = 0;
    int menus_shown = 0;
    void catch_menus() {
        // Stands in for showing and tracking the menu: it records what was offered and returns
        // menu_choice, 0 by default, as the command chosen.
        window().choose_menu_entry = [this](HMENU menu, POINT) {
            ++menus_shown;
            menu_entries.clear();
            for (int i = 0; i < GetMenuItemCount(menu); ++i) {
                const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
                if (state & MF_SEPARATOR) {
                    menu_entries.push_back("-");
                    continue;
                }
                wchar_t text[64] = {};
                GetMenuStringW(menu, static_cast<UINT>(i), text, static_cast<int>(std::size(text)), MF_BYPOSITION);
                // Greyed entries are marked, so a test can see what cannot be chosen.
                menu_entries.push_back(wide_to_utf8(text) + ((state & MF_GRAYED) ? " (off)" : ""));
            }
            return menu_choice;
        };
    }
    // The right button on a row (or below the rows), as the window system
    // sends it to the list.
    void right_click_row(int row) {
        RECT place{LVIR_BOUNDS, 0, 0, 0};
        if (row < window().row_count()) {
            SendMessageW(list(), LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&place));
        } else {
            GetClientRect(list(), &place);
            // 6 pixels above the foot of the client area, below the last row.
            place.top = place.bottom - 6;
        }
        POINT point{place.left + 120, (place.top + place.bottom) / 2};
        const LPARAM at = MAKELPARAM(point.x, point.y);
        // The pointer is there, as the message's place says.
        ClientToScreen(list(), &point);
        SetCursorPos(point.x, point.y);
        PostMessageW(list(), WM_RBUTTONDOWN, MK_RBUTTON, at);
        PostMessageW(list(), WM_RBUTTONUP, 0, at);
        testing::pump(*app_);
    }
};

TEST_F(WindowUseTest, ClampsOnLeavingTheNumberBoxes) {
    const struct {
        Control edit;
        const wchar_t* typed;
        const char* after;
    } cases[] = {
        {Control::编辑框_页数, L"0", "1"},      {Control::编辑框_页数, L"", "1"},
        {Control::编辑框_页数, L"1000", "999"}, {Control::编辑框_页数, L"999", "999"},
        {Control::编辑框_页数, L"007", "007"},  {Control::编辑框_间隔, L"50", "100"},
        {Control::编辑框_间隔, L"", "100"},     {Control::编辑框_间隔, L"99999", "99999"},
        {Control::编辑框_份数, L"0", "0"},  // the other boxes are never corrected
    };
    // Each case types a value, then moves the focus to the account box, and leaving the box is
    // what corrects it. For example, pages 0 or empty become 1 and 1000 becomes 999, and an
    // interval under 100 becomes 100. 007 stays as typed because it lies in range.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(form_name(c.edit)) + " " + wide_to_utf8(c.typed));
        type_into(c.edit, c.typed);
        SetFocus(control(Control::编辑框_用户名));
        testing::pump(*app_);
        EXPECT_EQ(shown_text(control(c.edit)), c.after);
    }
}

TEST_F(WindowUseTest, NumberBoxesTakeOnlyDigits) {
    for (Control edit : {Control::编辑框_间隔, Control::编辑框_页数, Control::编辑框_份数, Control::编辑框_人数}) {
        SCOPED_TRACE(form_name(edit));
        // The letter, the dot, the plus and the blank are dropped as typed, leaving 123; the
        // account box below keeps every character.
        type_into(edit, L"1a2.+ 3");
        EXPECT_EQ(shown_text(control(edit)), "123");
    }
    type_into(Control::编辑框_用户名, L"a1 \u5f20");
    EXPECT_EQ(shown_text(control(Control::编辑框_用户名)), "a1 张");
}

TEST_F(WindowUseTest, SortRadioButtonsLeaveOnlyTheirComboBoxOn) {
    // Choosing this radio button turns its combo box on and every other sort combo box off.
    click(Control::单选框_人气);
    for (Control radio : {Control::单选框_最新, Control::单选框_价格, Control::单选框_人气, Control::单选框_份数,
                          Control::单选框_剩余份数})
        EXPECT_EQ(window().is_checked(radio), radio == Control::单选框_人气) << form_name(radio);
    for (Control combo : {Control::组合框_最新上线, Control::组合框_价格, Control::组合框_人气, Control::组合框_份数,
                          Control::组合框_剩余份数})
        EXPECT_EQ(IsWindowEnabled(control(combo)) != FALSE, combo == Control::组合框_人气) << form_name(combo);
    // A category from another group box leaves the sort order alone.
    click(Control::单选框_数码家电);
    EXPECT_TRUE(window().is_checked(Control::单选框_人气));
    EXPECT_FALSE(window().is_checked(Control::单选框_全部商品));
}

TEST_F(WindowUseTest, SelectAllTicksEveryRowThenUnticksAndClearEmpties) {
    enable_buttons();
    for (int i = 0; i < 3; ++i) add_trial_row(1'000'000 + i);
    // One row is ticked beforehand: the first press still ticks all three rather than flipping
    // each.
    window().set_check_state(1, 1);
    click(Control::按钮_全选);
    EXPECT_EQ(shown_text(control(Control::按钮_全选)), "反选");
    for (int row = 0; row < 3; ++row) EXPECT_TRUE(shown_checked(list(), row));
    click(Control::按钮_全选);
    EXPECT_EQ(shown_text(control(Control::按钮_全选)), "全选");
    for (int row = 0; row < 3; ++row) EXPECT_FALSE(shown_checked(list(), row));
    // Clear empties both the model and the control.
    click(Control::按钮_清空列表);
    EXPECT_EQ(window().row_count(), 0);
    EXPECT_EQ(SendMessageW(list(), LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(WindowUseTest, TabWalksTheFormInReadingOrderPastWhatIsOff) {
    EXPECT_EQ(GetFocus(), control(Control::编辑框_用户名));
    std::vector<Control> expected;
    // The expected walk is the declared tab order with switched-off controls left out.
    for (Control c : tab_order())
        if (IsWindowEnabled(control(c))) expected.push_back(c);
    std::vector<Control> walked;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        press_key(VK_TAB);
        const int id = GetDlgCtrlID(GetFocus());
        // Control ids run from kControlIdBase in kAllControls order, so the difference indexes the
        // table.
        walked.push_back(kAllControls[id - kControlIdBase]);
    }
    // From the account box to the list, then round to the account box.
    std::vector<Control> from_second(expected.begin() + 1, expected.end());
    from_second.push_back(expected.front());
    EXPECT_EQ(walked, from_second);
    // Shift+Tab from the account box goes back round to the list, the last stop.
    press_shifted(VK_TAB);
    EXPECT_EQ(GetFocus(), list());
}

TEST_F(WindowUseTest, ArrowsChooseTheNextRadioButtonOfAGroupAsAClickDoes) {
    SetFocus(control(Control::单选框_全部商品));
    // The arrow moves both the focus and the tick within the category group.
    press_key(VK_DOWN);
    EXPECT_EQ(GetFocus(), control(Control::单选框_潮流女装));
    EXPECT_TRUE(window().is_checked(Control::单选框_潮流女装));
    EXPECT_FALSE(window().is_checked(Control::单选框_全部商品));
    EXPECT_TRUE(window().is_checked(Control::单选框_最新试用));  // another group
}

TEST_F(WindowUseTest, EnterOnAFocusedButtonPressesItAndSpaceTicksTheSelectedRow) {
    enable_buttons();
    for (int i = 0; i < 3; ++i) add_trial_row(1'000'000 + i);
    SetFocus(control(Control::按钮_全选));
    press_key(VK_RETURN);
    EXPECT_EQ(shown_text(control(Control::按钮_全选)), "反选");
    // A click puts the rows back to unticked.
    click(Control::按钮_全选);

    click_row(1);
    SetFocus(list());
    // Space toggles only the selected row: the first press ticks it and the second unticks it.
    press_key(VK_SPACE);
    EXPECT_TRUE(shown_checked(list(), 1));
    EXPECT_EQ(window().check_state(1), 1);
    EXPECT_FALSE(shown_checked(list(), 0));
    press_key(VK_SPACE);
    EXPECT_FALSE(shown_checked(list(), 1));
}

TEST_F(WindowUseTest, TheListsMenuActsOnTheRowUnderThePointer) {
    catch_menus();
    add_trial_row(1'000'000);
    add_trial_row(1'000'001);
    menu_choice = kMenuCopyAddress;
    right_click_row(1);
    // Exactly one menu per right click.
    ASSERT_EQ(menus_shown, 1);
    EXPECT_EQ(menu_entries,
              (std::vector<std::string>{"打开商品页面", "复制商品地址", "复制整行", "-", "导出列表…", "申请记录…"}));
    // Copy address takes the address of the row under the pointer, row 1.
    EXPECT_EQ(wide_to_utf8(clipboard_text(window().handle())), utf8(window().cell_text(1, kColumnAddress)));

    menu_choice = kMenuCopyRow;
    right_click_row(0);
    EXPECT_EQ(wide_to_utf8(clipboard_text(window().handle())), row_text(window(), 0));

    std::vector<GbkText> opened;
    // The hook catches the open request at the window, before it reaches the browser path.
    window().hooks.open_in_browser = [&](const GbkText& url) { opened.push_back(url); };
    menu_choice = kMenuOpenPage;
    right_click_row(1);
    EXPECT_EQ(opened, std::vector<GbkText>{window().cell_text(1, kColumnAddress)});
}

TEST_F(WindowUseTest, OpeningAPageHandsTheShellOnlyAWellFormedWebAddress) {
    // The program's own opening path, down to the call of the shell.
    std::vector<std::string> launched, told;
    // The App is rebuilt with launch and tell recorders, to follow an open from the menu down to
    // the browser call.
    app_.reset();
    app_.emplace(Endpoints::demo(demo_.port()),
                 App::Options{.browser = {.launch =
                                              [&](HWND, const std::wstring& address) {
                                                  launched.push_back(wide_to_utf8(address));
                                                  return true;
                                              },
                                          .tell = [&](HWND, const std::wstring& message) {
                                              told.push_back(wide_to_utf8(message));
                                          }}});
    testing::pump(*app_);
    catch_menus();
    menu_choice = kMenuOpenPage;
    const std::string page = "http://vip" + suffix() + "/1000001.html";
    const std::string hostile[] = {
        page + "\" --user-data-dir=C:\\evil \"",  // a quote closes the browser's argument
        page + " --incognito",                    // a blank starts another
        page + "\r\n--incognito",
        page + "\\",  // escapes the closing quote of a launcher's "%1"
        "file:///C:/Windows/System32/calc.exe",
    };
    // For each malformed address, nothing is launched, one message names the address after a line
    // break, and the address goes to the clipboard instead.
    for (const std::string& address : hostile) {
        SCOPED_TRACE(address);
        window().delete_all_rows();
        window().append_row(testing::trial_row_cells(1, 1'000'001, suffix(), address));
        told.clear();
        right_click_row(0);
        EXPECT_TRUE(launched.empty());
        ASSERT_EQ(told.size(), 1u);
        EXPECT_TRUE(told[0].ends_with("\n" + address)) << told[0];  // the message shows it
        EXPECT_EQ(wide_to_utf8(clipboard_text(window().handle())), address);
    }

    window().delete_all_rows();
    window().append_row(testing::trial_row_cells(1, 1'000'001, suffix(), page));
    told.clear();
    // A well-formed page address is launched once, with no message.
    right_click_row(0);
    EXPECT_EQ(launched, std::vector<std::string>{page});
    EXPECT_TRUE(told.empty());
}

TEST_F(WindowUseTest, EntriesWithNothingToActOnAreOffAndCannotBeChosen) {
    catch_menus();
    menu_choice = kMenuCopyRow;
    // A known clipboard text shows that choosing an off entry changed nothing.
    put_on_clipboard(window().handle(), L"before");
    right_click_row(0);  // an empty list
    ASSERT_EQ(menus_shown, 1);
    EXPECT_EQ(menu_entries, (std::vector<std::string>{"打开商品页面 (off)", "复制商品地址 (off)", "复制整行 (off)",
                                                      "-", "导出列表… (off)", "申请记录…"}));
    EXPECT_EQ(clipboard_text(window().handle()), L"before");

    // A row whose listing named no page: only the row can be copied.
    window().append_row({ascii("1"), gbk(u8"保温杯\t加厚\r\n新款"), ascii("5"), ascii("9"), gbk(u8"包邮")});
    right_click_row(0);
    EXPECT_EQ(menu_entries, (std::vector<std::string>{"打开商品页面 (off)", "复制商品地址 (off)", "复制整行", "-",
                                                      "导出列表…", "申请记录…"}));
    // The copied row joins all eight columns with tabs, filling the three missing ones with empty
    // text. The tab, the CR and the LF in the title each became a blank, so 加厚 is followed by two
    // blanks.
    EXPECT_EQ(wide_to_utf8(clipboard_text(window().handle())), "1\t保温杯 加厚  新款\t5\t9\t包邮\t\t\t");
}

TEST_F(WindowUseTest, TheMenuKeyAndShiftF10OpenTheMenuOfTheSelectedRow) {
    catch_menus();
    add_trial_row(1'000'000);
    add_trial_row(1'000'001);
    click_row(1);
    const std::size_t requests = demo_.requests().size();
    SetFocus(list());
    menu_choice = kMenuCopyAddress;
    // The menu key opens the menu for the selected row, row 1.
    press_key(VK_APPS);
    ASSERT_EQ(menus_shown, 1);
    EXPECT_EQ(wide_to_utf8(clipboard_text(window().handle())), utf8(window().cell_text(1, kColumnAddress)));
    press_shifted(VK_F10);
    EXPECT_EQ(menus_shown, 2);
    EXPECT_EQ(demo_.requests().size(), requests);  // the panel is left alone
}

class ExportTest : public WindowUseTest {
protected:
    ExportTest() {
        // A folder named after the process id in the temporary directory, emptied before the test
        // and removed after it.
        wchar_t temporary[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temporary);
        folder_ = std::filesystem::path(temporary) / ("trialdesk-export-" + std::to_string(GetCurrentProcessId()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        catch_menus();
        menu_choice = kMenuExportList;
    }
    ~ExportTest() override { std::filesystem::remove_all(folder_); }

    static std::string file_bytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void write_file(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::vector<std::wstring> export_to(const std::filesystem::path& path) {
        std::vector<std::wstring> messages;
        // The save dialog returns path, with an empty path standing for a cancel; failure messages
        // are collected instead of shown.
        window().export_dialogs = {.choose_path = [&](HWND) { return path.wstring(); },
                                   .show_failure = [&](HWND, const std::wstring& message) { messages.push_back(message); }};
        right_click_row(0);
        return messages;
    }
    std::filesystem::path folder_;
};

TEST_F(ExportTest, EveryRowIsWrittenAsCsvWithTheChineseIntact) {
    add_trial_row(1'000'000);
    add_trial_row(1'000'001);
    window().set_check_state(1, 1);
    // A Chinese file name checks that the path is passed on intact.
    const auto path = folder_ / std::filesystem::path(to_wide(u8"试用列表.csv"));
    EXPECT_TRUE(export_to(path).empty());
    const std::string bytes = file_bytes(path);
    // The file holds exactly the CSV text the window builds.
    EXPECT_EQ(bytes, listing_csv(window()));
    EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF"));
    // The CSV line for row 0 begins with 0,1, and then its title in UTF-8, right after a line
    // break.
    EXPECT_NE(bytes.find("\r\n0,1," + utf8(window().cell_text(0, kColumnTitle))), std::string::npos) << bytes;
    // Only the file itself is left in the folder: no temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

TEST_F(ExportTest, AFailedExportShowsAMessageAndChangesNothingElse) {
    add_trial_row(1'000'000);
    // A plain file and an earlier export; every case must leave both unchanged.
    write_file(folder_ / "plain.txt", "a file, no folder");
    write_file(folder_ / "list.csv", "an earlier export");
    const struct {
        const char* intent;
        std::filesystem::path path;
        bool message;
    } cases[] = {
        {"a folder that is a file", folder_ / "plain.txt" / "list.csv", true},
        {"a file name that is a folder", folder_, true},
        {"the save dialog cancelled", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        const auto messages = export_to(c.path);
        ASSERT_EQ(messages.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_NE(messages[0].find(c.path.wstring()), std::wstring::npos);
        }
        EXPECT_EQ(file_bytes(folder_ / "list.csv"), "an earlier export");
        EXPECT_EQ(file_bytes(folder_ / "plain.txt"), "a file, no folder");
        // Still just those two entries: no partial or temporary file is left behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 2);
    }
}

TEST_F(WindowUseTest, ToolTipsSayWhyASignInGotNoAnswer) {
    // A port with nothing behind it: the connection is refused.
    app_.reset();
    // Port 1 for the service, so the sign-in ends in a network error.
    app_.emplace(Endpoints::demo(1), App::Options{});
    type_into(Control::编辑框_用户名, L"demo");
    type_into(Control::编辑框_密码, L"demo123");
    click(Control::按钮_登陆);
    EXPECT_EQ(shown_text(control(Control::标签_登陆状态)), "状态：网络错误");
    const GbkText tip = window().tool_tip(Control::标签_登陆状态);
    EXPECT_FALSE(tip.empty());
    // The tool tip control shows that text for the label.
    wchar_t shown[512] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = window().handle();
    // The tool is looked up by the label's window handle under the main window.
    tool.uId = reinterpret_cast<UINT_PTR>(control(Control::标签_登陆状态));
    tool.lpszText = shown;
    // Reads the text the tip control holds for the label, which must equal the window's own
    // record.
    SendMessageW(window().tool_tips(), TTM_GETTEXTW, std::size(shown), reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(to_gbk(shown), tip);
    // A new text takes the tip away.
    window().set_text(Control::标签_登陆状态, gbk(u8"状态：未登陆"));
    EXPECT_TRUE(window().tool_tip(Control::标签_登陆状态).empty());
}

TEST_F(WindowUseTest, EachKindOfPictureShowsInTheBox) {
    // Trials 1,000,000 to 1,000,002: a JPEG, an animated GIF, a BMP.
    for (int i = 0; i < 3; ++i) add_trial_row(1'000'000 + i);
    HWND box = control(Control::图片框_商品图片);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const demo::Trial trial = *demo::find_trial(1'000'000 + row);
        // Choosing the row loads that trial's picture; an animated one reports more than one
        // frame.
        click_row(row);
        const PictureShown shown = shown_picture(box);
        EXPECT_TRUE(shown.shown);
        EXPECT_EQ(shown.frame_count > 1, trial.animated);
    }
    // No current row: the box is emptied.
    click_row(5);
    EXPECT_FALSE(shown_picture(box).shown);
}

TEST_F(WindowUseTest, AMonitorOfAnotherDensityScalesTheFormAndItsFont) {
    // The hook gives a work area big enough that the scaled form is not shrunk to fit.
    window().work_area_of = [](HMONITOR) { return RECT{0, 0, 2560, 1400}; };  // room for the form at 144 dpi
    RECT suggested{0, 0, 1200, 1000};
    // 144 dpi is 1.5 times the 96-dpi design; the suggested rectangle is passed as the window
    // system would pass it.
    SendMessageW(window().handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(window().dpi(), 144u);
    RECT client{};
    GetClientRect(window().handle(), &client);
    // The client area, the button's place and width, and the title column all scale from the
    // form's design sizes through scale_for_dpi.
    EXPECT_EQ(client.right, scale_for_dpi(kClientWidth, 144));
    EXPECT_EQ(client.bottom, scale_for_dpi(kClientHeight, 144));
    RECT button{};
    GetWindowRect(control(Control::按钮_开始申请), &button);
    MapWindowPoints(nullptr, window().handle(), reinterpret_cast<POINT*>(&button), 2);
    EXPECT_EQ(button.left, scale_for_dpi(606, 144));
    EXPECT_EQ(button.right - button.left, scale_for_dpi(673, 144) - scale_for_dpi(606, 144));
    LOGFONTW face{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control(Control::标签2), WM_GETFONT, 0, 0)), sizeof(face), &face);
    EXPECT_EQ(face.lfHeight, -18);
    EXPECT_EQ(SendMessageW(list(), LVM_GETCOLUMNWIDTH, kColumnTitle, 0), scale_for_dpi(206, 144));
    EXPECT_EQ(window().column_width(kColumnTitle), 206);  // in the form's pixels
}

}  // namespace
}  // namespace trialdesk

namespace trialdesk {
namespace {

// The user's choices come back in the next window from the registry, and
// typing starts in the password box when the account name came back.
TEST_F(WindowUseTest, ChoicesComeBackFromTheRegistryButNeverThePassword) {
    // One key per process under the current user, so separate test processes do not share choices;
    // it is deleted at the end.
    const std::wstring key = L"Software\\TrialDesk\\Tests\\window-" + std::to_wstring(GetCurrentProcessId());
    {
        RegistryStore store(key);
        app_.reset();
        // The first App writes its choices to the store; the close message comes before it is
        // reset.
        app_.emplace(Endpoints::demo(demo_.port()), App::Options{.choices = &store});
        type_into(Control::编辑框_用户名, L"\u5f20\u4e09");  // 张三
        type_into(Control::编辑框_密码, L"secret-123");
        click(Control::单选框_近期试用);
        click(Control::单选框_价格);
        // Selects the price combo box's second entry, index 1, which is checked after reopening.
        SendMessageW(control(Control::组合框_价格), CB_SETCURSEL, 1, 0);
        click(Control::选择框_采集页数);
        type_into(Control::编辑框_页数, L"3");
        type_into(Control::编辑框_间隔, L"2500");
        SendMessageW(window().handle(), WM_CLOSE, 0, 0);
        app_.reset();
    }
    RegistryStore store(key);
    // A second App over the same key reads the choices back.
    app_.emplace(Endpoints::demo(demo_.port()), App::Options{.choices = &store});
    testing::pump(*app_);
    EXPECT_EQ(shown_text(control(Control::编辑框_用户名)), "张三");
    EXPECT_EQ(shown_text(control(Control::编辑框_密码)), "");
    EXPECT_TRUE(window().is_checked(Control::单选框_近期试用));
    EXPECT_TRUE(window().is_checked(Control::单选框_价格));
    EXPECT_FALSE(window().is_checked(Control::单选框_最新));
    EXPECT_EQ(window().selected_entry(Control::组合框_价格), 1);
    EXPECT_TRUE(IsWindowEnabled(control(Control::组合框_价格)));
    EXPECT_FALSE(IsWindowEnabled(control(Control::组合框_最新上线)));
    EXPECT_TRUE(window().is_checked(Control::选择框_采集页数));
    EXPECT_EQ(shown_text(control(Control::编辑框_页数)), "3");
    EXPECT_EQ(shown_text(control(Control::编辑框_间隔)), "2500");
    // The account name came back, so typing starts in the password box.
    EXPECT_EQ(GetFocus(), control(Control::编辑框_密码));

    // Nowhere under the key is the password.
    std::vector<std::wstring> found;
    // std::function lets the lambda call itself for each subkey.
    std::function<void(HKEY)> walk = [&](HKEY parent) {
        wchar_t name[256];
        BYTE data[1024];
        for (DWORD i = 0;; ++i) {
            // The lengths are reset each round because the call overwrites them.
            DWORD name_length = 256, data_length = sizeof(data), type = 0;
            if (RegEnumValueW(parent, i, name, &name_length, nullptr, &type, data, &data_length) != ERROR_SUCCESS) break;
            // data_length is in bytes, so halving it gives the character count; a trailing zero it
            // may include does not affect the search.
            if (type == REG_SZ) found.emplace_back(reinterpret_cast<const wchar_t*>(data), data_length / sizeof(wchar_t));
        }
        for (DWORD i = 0;; ++i) {
            DWORD name_length = 256;
            if (RegEnumKeyExW(parent, i, name, &name_length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
            HKEY child = nullptr;
            if (RegOpenKeyExW(parent, name, 0, KEY_READ, &child) == ERROR_SUCCESS) {
                walk(child);
                RegCloseKey(child);
            }
        }
    };
    HKEY root = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &root), ERROR_SUCCESS);
    walk(root);
    RegCloseKey(root);
    // At least one text value was written, so the search below has something to look through.
    EXPECT_FALSE(found.empty());
    for (const std::wstring& value : found) EXPECT_EQ(value.find(L"secret"), std::wstring::npos);
    app_.reset();
    RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
}

}  // namespace
}  // namespace trialdesk
