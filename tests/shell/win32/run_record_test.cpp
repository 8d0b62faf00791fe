// What the Win32 window shows of a run and of the record of applications.
#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/record_listing.h"
#include "shell/win32/control_ids.h"
#include "shell/win32/record_window.h"
#include "shell/win32/tray_notifier.h"
#include "shell/win32/wide_text.h"
#include "support/temp_folder.h"
#include "window_fixture.h"

namespace trialdesk {
namespace {

using testing::shown_cell;
using testing::shown_text;
using testing::utf8;
using testing::WindowTest;

// Catches the notices the program gives.
class NoticeCatcher final : public DesktopNotifier {
public:
    // Each notice is kept as UTF-8 "title: text", so a test compares whole notices as plain
    // strings.
    void notify(const GbkText& title, const GbkText& text) override { notices.push_back(utf8(title) + ": " + utf8(text)); }
    std::vector<std::string> notices;
};

class RunRecordTest : public WindowTest {
protected:
    // Every test begins with a running app. start() can be called again to begin afresh,
    // optionally with another record file.
    RunRecordTest() { start(); }

    void start(std::filesystem::path record_file = {}) {
        // The previous app is destroyed before the next is made, so at most one app lives at a
        // time.
        app_.reset();
        if (record_file.empty()) record_file = folder_ / "apply-record.tsv";
        app_.emplace(Endpoints::demo(demo_.port()),
                     App::Options{.setup = {.record_file = record_file, .notifier = &notices_}});
        testing::pump(*app_);
        window().set_text(Control::编辑框_间隔, ascii("0"));
    }
    void apply() {
        click(Control::按钮_开始申请);
        // The start button reads 开始申请 again only once the run has ended. An ASSERT here returns
        // only from this helper, and the test goes on.
        ASSERT_TRUE(wait_until([&] { return window().text(Control::按钮_开始申请) == gbk(u8"开始申请"); }));
    }
    // The menu's 申请记录…, as the user chooses it.
    void open_record() {
        // The popup menu is answered at once with the record entry, so no user is needed to pick
        // it.
        window().choose_menu_entry = [](HMENU, POINT) { return static_cast<int>(kMenuShowRecord); };
        // A position of (-1, -1) is the Win32 form of a context menu asked for from the keyboard.
        // The wparam names the list as the window the menu is for.
        SendMessageW(window().handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list()), MAKELPARAM(-1, -1));
        testing::pump(*app_);
    }
    bool bar_shown() { return IsWindowVisible(window().progress_bar()) != FALSE; }

    testing::TempFolder folder_;
    NoticeCatcher notices_;
};

TEST_F(RunRecordTest, TheBarAndTheBoldRowFollowARunAndGoWithAStopLeavingTheSelectionAlone) {
    sign_in();
    EXPECT_FALSE(bar_shown());
    collect();
    EXPECT_FALSE(bar_shown());
    ASSERT_EQ(window().row_count(), 100);
    click_row(2);
    for (int row : {40, 90}) window().set_check_state(row, 1);
    gate_.hold("/1000090.html");
    click(Control::按钮_开始申请);
    ASSERT_TRUE(wait_until([&] { return gate_.held("/1000090.html") == 1; }));
    ASSERT_TRUE(wait_until([&] { return window().row_in_progress() == 90; }));

    EXPECT_TRUE(bar_shown());
    // With FALSE, PBM_GETRANGE returns the upper limit: two checked rows give a range of 2.
    EXPECT_EQ(SendMessageW(window().progress_bar(), PBM_GETRANGE, FALSE, 0), 2);
    // Row 40 is done while row 90's page is held, so the position is 1 of 2.
    EXPECT_EQ(SendMessageW(window().progress_bar(), PBM_GETPOS, 0, 0), 1);
    EXPECT_EQ(shown_text(window().progress_bar()), "申请 1/2");
    EXPECT_EQ(window().current_row(), 2);  // the selection is the user's
    // Row 90 is scrolled into view.
    const auto top = static_cast<int>(SendMessageW(list(), LVM_GETTOPINDEX, 0, 0));
    const auto page = static_cast<int>(SendMessageW(list(), LVM_GETCOUNTPERPAGE, 0, 0));
    // The top row plus the rows per page must bracket 90; with top 80 and 20 rows per page, rows
    // 80 through 99 are in view.
    EXPECT_TRUE(top <= 90 && 90 < top + page) << top << " " << page;
    EXPECT_EQ(window().part_text(0), gbk(u8"工作状态：正在自动申请中..."));

    click(Control::按钮_开始申请);  // stop
    // The bar and the bold row go at once, before the held request is even released.
    EXPECT_FALSE(bar_shown());
    EXPECT_EQ(window().row_in_progress(), -1);
    gate_.release_all();
    // Releasing the held page lets the run's thread finish, and joining waits for it. The pump
    // then handles whatever the ended run posted, which must not bring the bar back.
    app_->program().apply_runs().join();
    testing::pump(*app_);
    EXPECT_FALSE(bar_shown());
    EXPECT_EQ(window().current_row(), 2);
    EXPECT_TRUE(notices_.notices.empty());  // a stop is no end to tell of
}

TEST_F(RunRecordTest, TheRecordWindowFromTheListsMenuShowsExportsAndForgets) {
    sign_in();
    collect();
    for (int row : {0, 1, 5}) window().set_check_state(row, 1);  // trial 6 (row 5) has ended
    apply();
    click(Control::按钮_清空列表);
    // After clearing and collecting again, row 0's mark comes from the record rather than from
    // this session's list.
    collect();
    ASSERT_EQ(window().cell_text(0, kColumnResult), gbk(u8"已申请"));

    open_record();
    RecordWindow* record = app_->record_window();
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(IsWindowVisible(record->handle()));
    EXPECT_EQ(shown_text(record->handle()), "申请记录");
    HWND rows = record->table();
    // One row for each of the three applications, the failed one included.
    ASSERT_EQ(SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(shown_cell(rows, 0, kRecordTrial), "1000005");  // newest first
    EXPECT_EQ(shown_cell(rows, 0, kRecordResult), "申请失败");
    EXPECT_EQ(shown_cell(rows, 2, kRecordTrial), "1000000");
    EXPECT_EQ(shown_cell(rows, 2, kRecordResult), "申请成功");
    EXPECT_EQ(shown_cell(rows, 2, kRecordAccount), "demo");
    EXPECT_EQ(shown_cell(rows, 2, kRecordTitle), utf8(window().cell_text(0, kColumnTitle)));
    EXPECT_EQ(SendMessageW(record->account_filter(), CB_GETCOUNT, 0, 0), 2);  // 全部账号, demo

    // Export: the record's CSV, as written.
    const auto csv_path = folder_ / "out.csv";
    record->dialogs.choose_path = [&](HWND) { return csv_path.wstring(); };
    // Any failure the export reports becomes a test failure, with its message in UTF-8.
    record->dialogs.show_failure = [](HWND, const std::wstring& message) { ADD_FAILURE() << wide_to_utf8(message); };
    SendMessageW(record->export_button(), BM_CLICK, 0, 0);
    std::ifstream in(csv_path, std::ios::binary);
    const std::string csv{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The file must match, byte for byte, the CSV that RecordListing makes from the program's
    // record.
    EXPECT_EQ(csv, RecordListing(app_->program().record()).csv());
    EXPECT_NE(csv.find("1000005"), std::string::npos);

    // Forgetting asks first; "no" keeps everything.
    std::wstring asked;
    bool answer = false;
    // The question is captured for comparison, and the test decides the answer through answer.
    record->dialogs.confirm = [&](HWND, const std::wstring& question) {
        asked = question;
        return answer;
    };
    SendMessageW(record->forget_button(), BM_CLICK, 0, 0);
    EXPECT_EQ(to_gbk(asked), RecordListing::forget_question());
    EXPECT_EQ(SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "apply-record.tsv"));
    answer = true;
    SendMessageW(record->forget_button(), BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "apply-record.tsv"));
    // With nothing left to forget, the button is disabled.
    EXPECT_FALSE(IsWindowEnabled(record->forget_button()));
    // The list's marks go with the record, as the question said.
    EXPECT_EQ(shown_cell(list(), 0, kColumnResult), "");
    EXPECT_EQ(shown_cell(list(), 1, kColumnResult), "");

    // Closing it only hides it; the menu shows it again, read afresh.
    SendMessageW(record->handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(record->handle()));
    open_record();
    // Reopening gives the same RecordWindow object, not a new window.
    EXPECT_EQ(app_->record_window(), record);
    EXPECT_TRUE(IsWindowVisible(record->handle()));

    // A bigger window gives the table the room; a column the user widened
    // keeps its width.
    SendMessageW(rows, LVM_SETCOLUMNWIDTH, kRecordTitle, MAKELPARAM(300, 0));
    RECT frame{}, table_before{}, table_after{};
    GetWindowRect(record->handle(), &frame);
    GetWindowRect(rows, &table_before);
    SetWindowPos(record->handle(), nullptr, 0, 0, frame.right - frame.left + 50, frame.bottom - frame.top + 30,
                 SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(rows, &table_after);
    // The table grows by exactly the frame's growth: a table W by H becomes W+50 by H+30.
    EXPECT_EQ(table_after.right - table_after.left, table_before.right - table_before.left + 50);
    EXPECT_EQ(table_after.bottom - table_after.top, table_before.bottom - table_before.top + 30);
    EXPECT_EQ(SendMessageW(rows, LVM_GETCOLUMNWIDTH, kRecordTitle, 0), 300);
}

TEST_F(RunRecordTest, TheFilterShowsOneAccountsApplications) {
    sign_in();
    collect();
    window().set_check_state(0, 1);
    apply();
    sign_in(L"tester", L"a&b+c%d=e \u8bd5\u7528");  // 试用
    ASSERT_EQ(window().text(Control::标签_登陆状态), gbk(u8"状态：登陆成功"));
    window().set_check_state(0, 0);
    // The second account applies for a different trial, row 1, so the filter can tell the accounts
    // apart by trial.
    window().set_check_state(1, 1);
    apply();

    open_record();
    RecordWindow* record = app_->record_window();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(SendMessageW(record->table(), LVM_GETITEMCOUNT, 0, 0), 2);
    record->choose_account(2);  // 全部账号, demo, tester
    ASSERT_EQ(SendMessageW(record->table(), LVM_GETITEMCOUNT, 0, 0), 1);
    EXPECT_EQ(shown_cell(record->table(), 0, kRecordAccount), "tester");
    EXPECT_EQ(shown_cell(record->table(), 0, kRecordTrial), "1000001");
    // Index 0 is all accounts, which shows both rows again.
    record->choose_account(0);
    EXPECT_EQ(SendMessageW(record->table(), LVM_GETITEMCOUNT, 0, 0), 2);
}

// Counts the list-view messages a list receives while it lives.
class ListMessageCount {
public:
    explicit ListMessageCount(HWND list) : list_(list) {
        // The object is stored as a window property so the static procedure can find it from the
        // handle alone. SetWindowLongPtrW returns the old procedure, which is kept for passing
        // messages on.
        SetPropW(list_, kCountProp, this);
        previous_ = SetWindowLongPtrW(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&counting_procedure));
    }
    ~ListMessageCount() {
        // The old procedure is put back before the property goes, so no message reaches
        // counting_procedure after it can no longer find this object.
        SetWindowLongPtrW(list_, GWLP_WNDPROC, previous_);
        RemovePropW(list_, kCountProp);
    }
    // Not copyable, because the window holds a pointer to this one object.
    ListMessageCount(const ListMessageCount&) = delete;
    ListMessageCount& operator=(const ListMessageCount&) = delete;

    int count = 0;

private:
    static constexpr wchar_t kCountProp[] = L"TrialDeskTestCount";
    static LRESULT CALLBACK counting_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        auto* self = static_cast<ListMessageCount*>(GetPropW(window, kCountProp));
        // Only the block of list-view messages from LVM_FIRST is counted. Every message, counted
        // or not, goes on to the old procedure, so the list behaves as before.
        if (message >= LVM_FIRST && message < LVM_FIRST + 0x100) ++self->count;
        return CallWindowProcW(reinterpret_cast<WNDPROC>(self->previous_), window, message, wparam, lparam);
    }

    HWND list_;
    LONG_PTR previous_ = 0;
};

TEST_F(RunRecordTest, ALongRecordIsShownAndFilteredWithoutHandingTheListEveryRow) {
    // A record of 3,000 applications by two accounts, written as the
    // program writes it; every 50th failed for a network reason.
    constexpr int kLines = 3000;
    const auto line_entry = [](int i) {
        return ApplyRecordEntry{.time = "2024-05-01 14:03:" + std::to_string(10 + i % 50),
                                .account = i % 3 == 0 ? "tester" : "demo",
                                .trial_id = std::to_string(2'000'000 + i),
                                .title = "cup " + std::to_string(i),
                                .address = "http://vip.example/" + std::to_string(i) + ".html",
                                .accepted = i % 50 != 0,
                                .reason = i % 50 == 0 ? "timed out " + std::to_string(i) : ""};
    };
    {
        // The file is written and closed before start(), so the restarted app reads all 3000 lines
        // as its record.
        std::ofstream out(folder_ / "apply-record.tsv", std::ios::binary);
        for (int i = 0; i < kLines; ++i) out << record_line(line_entry(i));
    }
    start();
    open_record();
    RecordWindow* record = app_->record_window();
    ASSERT_NE(record, nullptr);
    HWND rows = record->table();
    ASSERT_EQ(SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0), kLines);
    // Newest first: row r is line kLines - 1 - r.
    for (int row : {0, 1, 1500, kLines - 1}) {
        const ApplyRecordEntry entry = line_entry(kLines - 1 - row);
        EXPECT_EQ(shown_cell(rows, row, kRecordTime), entry.time) << row;
        EXPECT_EQ(shown_cell(rows, row, kRecordAccount), entry.account) << row;
        EXPECT_EQ(shown_cell(rows, row, kRecordTrial), entry.trial_id) << row;
        EXPECT_EQ(shown_cell(rows, row, kRecordTitle), entry.title) << row;
        EXPECT_EQ(shown_cell(rows, row, kRecordResult), entry.accepted ? "申请成功" : "申请失败") << row;
        EXPECT_EQ(shown_cell(rows, row, kRecordReason), std::string(entry.reason)) << row;
    }
    EXPECT_EQ(shown_cell(rows, kLines - 1 - 2950, kRecordReason), "timed out 2950");
    // The reason as the tip of its row, while the pointer rests on it.
    const auto tip_shows = [&](int row, int column, const std::string& text) {
        // The row is scrolled into view first, because the pointer can rest only on a visible
        // cell.
        SendMessageW(rows, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
        testing::rest_pointer_on_cell(*app_, rows, row, column);
        return wait_until([&] { return testing::shown_tool_tip() == text; });
    };
    EXPECT_TRUE(tip_shows(kLines - 1 - 2950, kRecordResult, "timed out 2950")) << testing::shown_tool_tip();
    EXPECT_TRUE(tip_shows(kLines - 1 - 2950, kRecordTitle, "timed out 2950")) << testing::shown_tool_tip();
    EXPECT_TRUE(tip_shows(kLines - 1 - 2951, kRecordResult, "")) << testing::shown_tool_tip();

    // Only tester's applications: the list is told how many rows there are
    // now, not given each of them.
    int messages = 0;
    {
        // Counting covers only the change of filter, and the procedure is restored when counted
        // goes out of scope.
        const ListMessageCount counted(rows);
        record->choose_account(1);  // 全部账号, tester (the first line's), demo
        messages = counted.count;
    }
    // For 1000 rows, fewer than 20 messages rules out one message per row.
    EXPECT_LT(messages, 20) << "a message or more for each row";
    ASSERT_EQ(SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0), kLines / 3);
    EXPECT_EQ(shown_cell(rows, 0, kRecordTrial), std::to_string(2'000'000 + 2997));
    EXPECT_EQ(shown_cell(rows, kLines / 3 - 1, kRecordTrial), "2000000");
    EXPECT_TRUE(tip_shows(kLines / 3 - 1, kRecordResult, "timed out 0")) << testing::shown_tool_tip();
    // A row that was selected is no row of the new filter's.
    SendMessageW(rows, LVM_ENSUREVISIBLE, 500, FALSE);
    LVITEMW selected{};
    selected.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    selected.state = LVIS_SELECTED | LVIS_FOCUSED;
    // Row 500 is selected and focused under the tester filter, then the filter goes back to all
    // accounts.
    SendMessageW(rows, LVM_SETITEMSTATE, 500, reinterpret_cast<LPARAM>(&selected));
    record->choose_account(0);
    EXPECT_EQ(SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0), kLines);
    EXPECT_EQ(SendMessageW(rows, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), -1);
    // The new filter starts with no selection and is scrolled back to the top.
    EXPECT_EQ(SendMessageW(rows, LVM_GETTOPINDEX, 0, 0), 0);
}

TEST_F(RunRecordTest, ASecondStartShowsTheTrialsAppliedForAsAppliedAndAnUnwritableRecordIsTold) {
    sign_in();
    collect();
    window().set_check_state(0, 1);
    apply();
    ASSERT_EQ(window().cell_text(0, kColumnResult), gbk(u8"申请成功"));

    // The app starts again on the same record file, so only the record carries what was applied
    // for.
    start();
    sign_in();
    collect();
    EXPECT_EQ(shown_cell(list(), 0, kColumnResult), "已申请");
    click(Control::按钮_全选);
    // Select-all passes over the row already applied for but checks the others.
    EXPECT_EQ(window().check_state(0), 0);
    EXPECT_EQ(window().check_state(1), 1);
    // A run passes the row: nothing is sent for it.
    window().set_check_state(0, 1);
    window().set_check_state(1, 0);
    const std::size_t before = requests_for("/detail/apply/1000000/");
    apply();
    // Checking the applied row by hand still sends no request for it; requests_for counts the
    // requests the demo server received for that path.
    EXPECT_EQ(requests_for("/detail/apply/1000000/"), before);
    EXPECT_EQ(shown_cell(list(), 0, kColumnResult), "已申请");

    start(folder_.path());  // a folder where the file would be
    EXPECT_NE(utf8(window().part_tool_tip(1)).find("申请记录没有保存"), std::string::npos);
    // Nothing applied in this start, so the count is 0.
    EXPECT_EQ(window().part_text(1), gbk(u8"申请成功：0个"));
}

TEST_F(RunRecordTest, ARunThatEndsBehindAnotherWindowIsToldNotOneInFront) {
    sign_in();
    // In front: no notice.
    SetForegroundWindow(window().handle());
    collect();
    EXPECT_TRUE(notices_.notices.empty());

    // Behind another window: the notice says what the run did. The user
    // starts the run, then turns to another window while it goes on.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    click(Control::按钮_清空列表);
    // Holding list page 2 keeps the collection running while the user turns to the other window.
    gate_.hold(list_target(2));
    click(Control::按钮_采集);
    ASSERT_TRUE(wait_until([&] { return gate_.held(list_target(2)) == 1; }));
    SetForegroundWindow(other);
    // The switch must really have left the window inactive, or the rest of the test proves
    // nothing.
    ASSERT_FALSE(window().is_active());
    gate_.release(list_target(2));
    ASSERT_TRUE(wait_until([&] { return window().text(Control::按钮_采集) == gbk(u8"开始采集"); }));
    // Exactly one notice, for the collection that ended behind the other window.
    EXPECT_EQ(notices_.notices, std::vector<std::string>{"TrialDesk: 采集完毕：100 个商品"});

    // Row 5's trial has ended, so the run gives one success and one failure.
    for (int row : {0, 5}) window().set_check_state(row, 1);
    gate_.hold("/1000000.html");
    click(Control::按钮_开始申请);
    ASSERT_TRUE(wait_until([&] { return gate_.held("/1000000.html") == 1; }));
    SetForegroundWindow(other);
    gate_.release("/1000000.html");
    ASSERT_TRUE(wait_until([&] { return window().text(Control::按钮_开始申请) == gbk(u8"开始申请"); }));
    ASSERT_EQ(notices_.notices.size(), 2u);
    EXPECT_EQ(notices_.notices[1], "TrialDesk: 申请完毕：成功 1 个，失败 1 个");
    DestroyWindow(other);
}

// Where there is no notification area (no Explorer here), a notice goes
// nowhere, and nothing breaks.
TEST(TrayNotifier, WithoutANotificationAreaNothingHappens) {
    TrayNotifier notifier;
    notifier.notify(ascii("TrialDesk"), gbk(u8"申请完毕：成功 9 个，失败 3 个"));
    notifier.notify(ascii("TrialDesk"), gbk(u8"采集完毕：100 个商品"));
    // The test passes if neither call crashes or throws.
    SUCCEED();
}

}  // namespace
}  // namespace trialdesk
