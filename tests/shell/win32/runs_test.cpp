/*
 * Drives the real program window end to end against the demo trial service: signing in, collecting
 * listing pages, choosing rows, running applications, showing failure reasons in tool tips and
 * closing mid-run. Each test acts through window messages, then reads both the program's own model
 * (window().text, cell_text, row_count) and what the Win32 controls show, so a mismatch between
 * the two is caught. Collect and apply runs work off the UI thread, and wait_until pumps messages
 * until the run's button shows its idle text again. The fixture's gate_ holds one page request, so
 * a run can be stopped or the window closed while it is stalled.
 */
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <string>
#include <vector>

#include "demo/catalogue.h"
#include "shell/win32/wide_text.h"
#include "window_fixture.h"

namespace trialdesk {
namespace {

using testing::shown_cell;
using testing::shown_checked;
using testing::shown_text;
using testing::utf8;
using testing::WindowTest;

// The collect and apply buttons show these texts in GBK; a run is over when its button shows the
// idle text again.
const GbkText kCollectIdle = gbk(u8"开始采集");
const GbkText kCollectRunning = gbk(u8"停止采集");
const GbkText kApplyIdle = gbk(u8"开始申请");

// Catches the pages the program opens in the browser.
struct PageCatcher {
    std::vector<std::string> opened;
    // Launch records each address in UTF-8 and reports success; tell turns any message the program
    // would show the user into a test failure, so a rejected address fails the test.
    App::Options options() {
        return {.browser = {.launch =
                                [this](HWND, const std::wstring& address) {
                                    opened.push_back(wide_to_utf8(address));
                                    return true;
                                },
                            .tell = [](HWND, const std::wstring& message) { ADD_FAILURE() << wide_to_utf8(message); }}};
    }
};

class RunsTest : public WindowTest {
protected:
    // Text of one status bar part by index; in the apply test, parts 0, 1 and 2 carry the work
    // state, the success total and the failure total.
    GbkText status(int part) { return window().part_text(part); }
    // The address the program opens on closing, built on the demo service's port.
    std::string publisher_home_url() const {
        return "http://publisher.trialdesk.localhost:" + std::to_string(demo_.port());
    }
    // Rebuilds the App with browser_ recording launches. The old App is reset first so its window
    // is gone before the new one is made, and the pump handles the new window's first messages.
    void with_page_catcher() {
        app_.reset();
        app_.emplace(Endpoints::demo(demo_.port()), browser_.options());
        testing::pump(*app_);
    }
    PageCatcher browser_;
};

TEST_F(RunsTest, SignInThenCollectAsAUserDoes) {
    EXPECT_EQ(shown_text(control(Control::标签_登陆状态)), "状态：未登陆");
    sign_in();
    EXPECT_EQ(shown_text(control(Control::标签_登陆状态)), "状态：登陆成功");
    for (Control button : {Control::按钮_全选, Control::按钮_采集, Control::按钮_开始申请, Control::按钮_清空列表})
        EXPECT_TRUE(IsWindowEnabled(control(button))) << form_name(button);
    // Signing in leaves the session cookies in the program's jar.
    EXPECT_EQ(app_->program().jar().text(), ascii("sid=S1001; uid=1; acct1=1"));

    click(Control::按钮_采集);
    // Checked straight after the click, before any waiting: the button changes as soon as the run
    // starts.
    EXPECT_EQ(window().text(Control::按钮_采集), kCollectRunning);
    ASSERT_TRUE(wait_until([&] { return window().text(Control::按钮_采集) == kCollectIdle; }));
    EXPECT_EQ(status(0), gbk(u8"工作状态：商品采集完成..."));
    // The model and the list control both hold all 100 collected rows.
    ASSERT_EQ(window().row_count(), 100);
    EXPECT_EQ(SendMessageW(list(), LVM_GETITEMCOUNT, 0, 0), 100);
    // What the control shows is what the program wrote, cell by cell.
    for (int row : {0, 57, 99})
        for (int column = 0; column < kColumnCount; ++column)
            EXPECT_EQ(shown_cell(list(), row, column), utf8(window().cell_text(row, column))) << row << "," << column;
    EXPECT_EQ(shown_cell(list(), 0, kColumnTitle), "清新保温杯 1号");
}

TEST_F(RunsTest, EnterInThePasswordBoxSignsIn) {
    type_into(Control::编辑框_用户名, L"demo");
    SetFocus(control(Control::编辑框_用户名));
    press_key(VK_RETURN);
    EXPECT_EQ(GetFocus(), control(Control::编辑框_密码));
    type_into(Control::编辑框_密码, L"demo123");
    press_key(VK_RETURN);
    EXPECT_EQ(window().text(Control::标签_登陆状态), gbk(u8"状态：登陆成功"));
    EXPECT_EQ(requests_for("login.trialdesk.localhost"), 1u);
}

TEST_F(RunsTest, TypedChineseAndSymbolsSignIn) {
    sign_in(L"\u5f20\u4e09", L"zhang-3.san");  // 张三
    EXPECT_EQ(window().text(Control::标签_登陆状态), gbk(u8"状态：登陆成功"));
    sign_in(L"demo", L"wrong");
    EXPECT_EQ(window().text(Control::标签_登陆状态), gbk(u8"状态：密码错误"));
}

TEST_F(RunsTest, AStoppedCollectionShowsTheIdleStateAtOnceAndNoRowArrivesAfterwards) {
    sign_in();
    // Page 2 of the listing is held, so the run finishes page 1 and then waits; the 20 rows
    // awaited below are that first page.
    gate_.hold(list_target(2));
    click(Control::按钮_采集);
    ASSERT_TRUE(wait_until([&] { return gate_.held(list_target(2)) == 1; }));
    ASSERT_TRUE(wait_until([&] { return window().row_count() == 20; }));
    // A second press of the same button stops the run.
    click(Control::按钮_采集);
    EXPECT_EQ(window().text(Control::按钮_采集), kCollectIdle);
    gate_.release(list_target(2));
    // Releasing the page and joining the run lets the worker finish; the pump then delivers
    // anything it posted, and the count must still be 20.
    app_->program().collect_runs().join();
    testing::pump(*app_);
    EXPECT_EQ(window().row_count(), 20);
}

TEST_F(RunsTest, ClickingARowShowsItsTrialOnceAndTheKeyboardRefreshesNothing) {
    sign_in();
    collect();
    // Requests are counted from here, so the sign-in and collection requests do not enter the sums
    // below.
    const std::size_t before = demo_.requests().size();
    click_row(2);
    EXPECT_EQ(window().current_row(), 2);
    // Choosing a row costs exactly three service requests to fill the panel: row 2 then row 3
    // bring the count to before + 6, and the arrow key to row 4 adds none.
    EXPECT_EQ(demo_.requests().size(), before + 3);
    // The trial id in the row's cell finds the catalogue trial whose advance the panel must show.
    const auto trial = demo::find_trial(std::stoi(utf8(window().cell_text(2, kColumnTrialId))));
    ASSERT_TRUE(trial.has_value());
    EXPECT_EQ(shown_text(control(Control::标签_垫付)), trial->advance + "元");
    EXPECT_EQ(shown_text(control(Control::标签_份数)), utf8(window().cell_text(2, kColumnCopies)) + "份");
    EXPECT_EQ(shown_text(control(Control::标签_商品详情)), "点击查看\"" + utf8(window().cell_text(2, kColumnTitle)) + "\"详情");
    EXPECT_EQ(window().text(Control::标签_商品地址), window().cell_text(2, kColumnAddress));

    // A double click is one click.
    click_row(3, true);
    EXPECT_EQ(demo_.requests().size(), before + 6);
    EXPECT_EQ(window().text(Control::标签_商品地址), window().cell_text(3, kColumnAddress));

    SetFocus(list());
    press_key(VK_DOWN);
    EXPECT_EQ(window().current_row(), 4);
    EXPECT_EQ(demo_.requests().size(), before + 6);
}

// A click on a row's check box ticks the row and makes it current, so that
// the panel shows the trial just ticked.
TEST_F(RunsTest, ClickingARowsCheckBoxTicksItAndShowsItsTrial) {
    sign_in();
    collect();
    click_row(1);
    // The click on row 1 makes another row current first, so the check-box click must be what
    // moves it to row 4.
    ASSERT_TRUE(click_check_box(4));
    EXPECT_EQ(window().check_state(4), 1);
    EXPECT_EQ(window().current_row(), 4);
    EXPECT_EQ(shown_text(control(Control::标签_份数)), utf8(window().cell_text(4, kColumnCopies)) + "份");
    EXPECT_EQ(window().text(Control::标签_商品地址), window().cell_text(4, kColumnAddress));
}

TEST_F(RunsTest, ThePressOnTheDetailLineOpensTheTrialShown) {
    with_page_catcher();
    sign_in();
    collect();
    click_row(1);
    // Press and release are sent straight to the detail label, as the mouse would deliver them.
    SendMessageW(control(Control::标签_商品详情), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(control(Control::标签_商品详情), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    testing::pump(*app_);
    // Exactly one page opened: that of row 1, the current row.
    EXPECT_EQ(browser_.opened, std::vector<std::string>{utf8(window().cell_text(1, kColumnAddress))});
}

TEST_F(RunsTest, AnApplyRunWritesEveryTickedRowAndTheTotalsAndAStopEndsIt) {
    sign_in();
    collect();
    // Ticked through the model; the next line checks that the control shows the tick.
    for (int row : {0, 1, 5}) window().set_check_state(row, 1);
    EXPECT_TRUE(shown_checked(list(), 5));
    // 100 ms is the smallest interval the box keeps, so the run stays quick.
    SetWindowTextW(control(Control::编辑框_间隔), L"100");
    click(Control::按钮_开始申请);
    ASSERT_TRUE(wait_until([&] { return window().text(Control::按钮_开始申请) == kApplyIdle; }));
    EXPECT_EQ(status(0), gbk(u8"工作状态：申请完毕"));
    // Trial 1,000,005 is closed: every sixth trial refuses.
    EXPECT_EQ(shown_cell(list(), 0, kColumnResult), "申请成功");
    EXPECT_EQ(shown_cell(list(), 1, kColumnResult), "申请成功");
    EXPECT_EQ(shown_cell(list(), 5, kColumnResult), "申请失败");
    // Row 2 was not ticked, so the run leaves its result empty.
    EXPECT_EQ(shown_cell(list(), 2, kColumnResult), "");
    // Rows 0 and 1 succeeded and row 5 failed, giving totals of 2 and 1.
    EXPECT_EQ(status(1), gbk(u8"申请成功：2个"));
    EXPECT_EQ(status(2), gbk(u8"申请失败：1个"));

    // A stop while a page is held: the idle state at once, nothing written.
    window().set_check_state(3, 1);
    // The run waits at this trial page until it is released.
    gate_.hold("/1000003.html");
    click(Control::按钮_开始申请);
    ASSERT_TRUE(wait_until([&] { return gate_.held("/1000003.html") == 1; }));
    EXPECT_EQ(status(0), gbk(u8"工作状态：正在自动申请中..."));
    click(Control::按钮_开始申请);
    // Both are checked right after the click, while the page is still held: the stop does not wait
    // for the request.
    EXPECT_EQ(window().text(Control::按钮_开始申请), kApplyIdle);
    EXPECT_EQ(status(0), gbk(u8"工作状态：申请完毕"));
    gate_.release("/1000003.html");
    // Joining the released run before reading means any late result would already be written.
    app_->program().apply_runs().join();
    testing::pump(*app_);
    EXPECT_EQ(shown_cell(list(), 3, kColumnResult), "");
    // Still 2: the stopped run added no success.
    EXPECT_EQ(status(1), gbk(u8"申请成功：2个"));
}

TEST_F(RunsTest, AFailedApplicationsReasonShowsWhileThePointerRestsOnItsResult) {
    sign_in();
    collect();
    for (int row : {1, 2}) window().set_check_state(row, 1);
    // The service has gone: the applications get no answer.
    demo_.stop();
    click(Control::按钮_开始申请);
    ASSERT_TRUE(wait_until([&] { return window().text(Control::按钮_开始申请) == kApplyIdle; }));
    // Indexed by row, so slot 0 stays unused.
    std::string reasons[3];
    for (int row : {1, 2}) {
        ASSERT_EQ(shown_cell(list(), row, kColumnResult), "申请失败") << row;
        reasons[row] = utf8(window().list().cell_tool_tip(row, kColumnResult));
        ASSERT_FALSE(reasons[row].empty()) << row;
    }
    // Both were refused alike: the row above gets a reason of its own, so
    // that the two tips differ.
    reasons[1] = "网络错误：连接中断（vip）";
    // Both rows failed alike, so a stale tip from row 2 would match row 1's; the new text makes
    // them differ.
    window().set_cell_tool_tip(1, kColumnResult, gbk(u8"网络错误：连接中断（vip）"));
    // Waits up to ten seconds, as pump_until does, since a tip appears only after the pointer has
    // rested.
    const auto tip_shows = [&](const std::string& text) {
        return wait_until([&] { return testing::shown_tool_tip() == text; });
    };

    // The pointer comes to the row over its title, which has no tip, then
    // rests on the result.
    testing::rest_pointer_on_cell(*app_, list(), 2, kColumnTitle);
    testing::rest_pointer_on_cell(*app_, list(), 2, kColumnResult);
    EXPECT_TRUE(tip_shows(reasons[2])) << testing::shown_tool_tip();
    // Straight on to the result above: that row's reason, not this one's.
    testing::rest_pointer_on_cell(*app_, list(), 1, kColumnResult);
    EXPECT_TRUE(tip_shows(reasons[1])) << testing::shown_tool_tip();
    // Over a cell without a tip the tip goes, and it comes back with the
    // pointer.
    testing::rest_pointer_on_cell(*app_, list(), 1, kColumnTitle);
    EXPECT_TRUE(tip_shows("")) << testing::shown_tool_tip();
    testing::rest_pointer_on_cell(*app_, list(), 1, kColumnResult);
    EXPECT_TRUE(tip_shows(reasons[1])) << testing::shown_tool_tip();
}

TEST_F(RunsTest, ClosingDuringAStalledPageOpensTheHomePageAndEndsWithinASecond) {
    with_page_catcher();
    sign_in();
    gate_.hold(list_target(2));
    click(Control::按钮_采集);
    ASSERT_TRUE(wait_until([&] { return gate_.held(list_target(2)) == 1; }));

    // Times the span from the close message to the end of the App's clean-up.
    const auto closed_at = std::chrono::steady_clock::now();
    SendMessageW(window().handle(), WM_CLOSE, 0, 0);
    // The close destroys the window during the send.
    EXPECT_EQ(window().handle(), nullptr);
    EXPECT_EQ(browser_.opened, std::vector<std::string>{publisher_home_url()});
    // The exit clean-up returns once the run has ended, while the server
    // still holds page 2: the request was given up, not waited for.
    app_.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - closed_at, std::chrono::seconds(1));
    // The stalled run never went on to page 3.
    EXPECT_EQ(requests_for(list_target(3)), 0u);
}

}  // namespace
}  // namespace trialdesk
