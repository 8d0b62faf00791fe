// The program's core as every window meets it: the window's events reach
// the service, and closing ends every run at once.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "demo/demo_service.h"
#include "service/fake_window.h"
#include "service/ui_thread.h"
#include "shell/program.h"
#include "shell/record_listing.h"
#include "shell/window_handlers.h"
#include "support/raw_server.h"
#include "support/request_gate.h"
#include "support/temp_folder.h"
#include "text/code_page.h"
#include "text/text_ops.h"

namespace trialdesk {
namespace {

using namespace std::chrono_literals;
using test_support::RawReply;
using test_support::RawServer;
using testing::FakeWindow;
using testing::UiThread;

// Polls `condition` for up to ten seconds: a guard against hanging, not a clock.
template <class Condition>
bool eventually(Condition condition) {
    const auto give_up = std::chrono::steady_clock::now() + 10s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

TEST(Program, TheWindowsEventsSignInCollectAndApply) {
    demo::DemoService demo;
    ASSERT_TRUE(demo.start(0));
    FakeWindow window;
    Program program(Endpoints::demo(demo.port()));
    UiThread ui(program.queue(), window);  // after the program: it goes first
    program.window_created(window);
    EXPECT_FALSE(window.is_enabled(Control::按钮_采集));

    window.set_text(Control::编辑框_用户名, ascii("demo"));
    window.set_text(Control::编辑框_密码, ascii("demo123"));
    program.login_clicked(window);
    EXPECT_EQ(window.text(Control::标签_登陆状态), gbk(u8"状态：登陆成功"));
    EXPECT_TRUE(window.is_enabled(Control::按钮_采集));

    window.set_checked(Control::单选框_时尚配饰, true);  // one page of 20 trials
    program.collect_clicked(window);
    EXPECT_EQ(window.text(Control::按钮_采集), gbk(u8"停止采集"));
    ASSERT_TRUE(eventually([&] { return window.text(Control::按钮_采集) == gbk(u8"开始采集"); }));
    ASSERT_EQ(window.row_count(), 20);

    window.select_row(0);
    program.list_clicked(window);
    EXPECT_FALSE(window.text(Control::标签_商品地址).empty());

    window.set_text(Control::编辑框_间隔, ascii("0"));
    window.set_check_state(0, 1);
    program.apply_clicked(window);
    ASSERT_TRUE(eventually([&] { return window.text(Control::按钮_开始申请) == gbk(u8"开始申请"); }));
    EXPECT_FALSE(window.cell_text(0, kColumnResult).empty());
    program.apply_runs().join();
    EXPECT_EQ(program.totals().succeeded + program.totals().failed, 1);
}

TEST(Program, ClosingEndsARunInAStalledRequestAndOpensThePublishersPageOnce) {
    RawServer stalled{RawReply{.bytes = "HTTP/1.1 200 OK\r\n", .stall_at = 5}};
    FakeWindow window;
    std::optional<Program> program;
    program.emplace(Endpoints::demo(stalled.port()));
    std::optional<UiThread> ui;
    ui.emplace(program->queue(), window);
    program->collect_clicked(window);
    ASSERT_TRUE(stalled.wait_for_requests(1));

    EXPECT_EQ(program->closing(), Endpoints::demo(stalled.port()).publisher_home_url);
    EXPECT_EQ(program->closing(), std::nullopt);
    ui.reset();  // the window is gone; a stopped run needs no UI thread to end
    const auto start = std::chrono::steady_clock::now();
    program.reset();  // waits for the run, which the stalled request no longer holds up
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    // The run changed nothing once it was stopped.
    EXPECT_EQ(window.part_text(0), gbk(u8"工作状态：正在采集商品..."));
    stalled.release();
}

// Notices as the platform's notification service would show them.
class NoticeCatcher final : public DesktopNotifier {
public:
    void notify(const GbkText& title, const GbkText& text) override {
        std::lock_guard lock(mutex_);
        notices_.push_back(gbk_to_utf8(title) + ": " + gbk_to_utf8(text));
    }
    std::vector<std::string> notices() const {
        std::lock_guard lock(mutex_);
        return notices_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> notices_;
};

// The program against the demo service, with a record in a folder of its own.
class ProgramRunTest : public ::testing::Test {
protected:
    ProgramRunTest()
        : demo_({.before_answer = [this](const std::string&, const std::string& target) { gate_.pass(target); }}) {
        EXPECT_TRUE(demo_.start(0));
        start_program();
    }
    ~ProgramRunTest() override { gate_.release_all(); }

    // A start of the program, as the user makes it the next day; the record
    // in the test's folder unless `record_file` says otherwise.
    void start_program(std::filesystem::path record_file = {}) {
        ui_.reset();
        program_.reset();
        window_.emplace();
        if (record_file.empty()) record_file = folder_ / "apply-record.tsv";
        program_.emplace(Endpoints::demo(demo_.port()),
                         ProgramSetup{.record_file = record_file, .notifier = &notices_});
        ui_.emplace(program_->queue(), *window_);
        program_->window_created(*window_);
        window_->set_text(Control::编辑框_间隔, ascii("0"));
    }
    void sign_in(const char* name = "demo", const char* password = "demo123") {
        window_->set_text(Control::编辑框_用户名, ascii(name));
        window_->set_text(Control::编辑框_密码, ascii(password));
        program_->login_clicked(*window_);
        ASSERT_EQ(window_->text(Control::标签_登陆状态), gbk(u8"状态：登陆成功"));
    }
    // 时尚配饰: one page of 20 trials.
    void collect() {
        window_->set_checked(Control::单选框_时尚配饰, true);
        program_->collect_clicked(*window_);
        ASSERT_TRUE(eventually([&] { return window_->text(Control::按钮_采集) == gbk(u8"开始采集"); }));
        program_->collect_runs().join();
    }
    void apply() {
        program_->apply_clicked(*window_);
        ASSERT_TRUE(eventually([&] { return window_->text(Control::按钮_开始申请) == gbk(u8"开始申请"); }));
        program_->apply_runs().join();
    }
    std::size_t apply_posts_for(const GbkText& trial_id) const {
        std::size_t count = 0;
        for (const auto& request : demo_.requests())
            count += request.find("/detail/apply/" + trial_id.bytes() + "/") != std::string::npos;
        return count;
    }

    testing::TempFolder folder_;
    testing::RequestGate gate_;
    demo::DemoService demo_;
    NoticeCatcher notices_;
    std::optional<FakeWindow> window_;
    std::optional<Program> program_;
    std::optional<UiThread> ui_;  // after the program: it goes first
};

TEST_F(ProgramRunTest, ASecondStartMarksWhatSucceededAndNeitherTicksNorAppliesForItAgain) {
    sign_in();
    collect();
    ASSERT_EQ(window_->row_count(), 20);
    // Rows 0 and 1 succeed; row 5 holds a trial that has ended and refuses.
    std::vector<int> ticked;
    for (int row = 0; row < window_->row_count(); ++row) {
        const int id = text_to_int(window_->cell_text(row, kColumnTrialId));
        if (row < 2 || (id - 1'000'000) % 6 == 5) ticked.push_back(row);
    }
    for (int row : ticked) window_->set_check_state(row, 1);
    apply();
    std::vector<GbkText> succeeded, failed;
    for (int row : ticked)
        (window_->cell_text(row, kColumnResult) == gbk(u8"申请成功") ? succeeded : failed)
            .push_back(window_->cell_text(row, kColumnTrialId));
    ASSERT_FALSE(succeeded.empty());

    start_program();
    sign_in();
    collect();
    for (int row = 0; row < window_->row_count(); ++row) {
        const GbkText id = window_->cell_text(row, kColumnTrialId);
        const bool applied = std::find(succeeded.begin(), succeeded.end(), id) != succeeded.end();
        EXPECT_EQ(window_->cell_text(row, kColumnResult), applied ? gbk(u8"已申请") : GbkText()) << row;
    }
    toggle_select_all(*window_);
    for (int row = 0; row < window_->row_count(); ++row)
        EXPECT_EQ(window_->check_state(row), window_->cell_text(row, kColumnResult).empty() ? 1 : 0) << row;

    // Ticked by hand, they are passed all the same.
    for (int row = 0; row < window_->row_count(); ++row) window_->set_check_state(row, row < 3 ? 1 : 0);
    apply();
    for (const GbkText& id : succeeded) EXPECT_EQ(apply_posts_for(id), 1u) << id.bytes();
    for (const GbkText& id : failed) EXPECT_LE(apply_posts_for(id), 2u) << id.bytes();
    EXPECT_EQ(window_->cell_text(0, kColumnResult), gbk(u8"已申请"));

    // Another account applied for nothing.
    start_program();
    sign_in("tester", "a&b+c%d=e \xca\xd4\xd3\xc3");
    collect();
    for (int row = 0; row < window_->row_count(); ++row)
        EXPECT_EQ(window_->cell_text(row, kColumnResult), GbkText()) << row;
}

// 停止申请 while the apply request is under way, the service accepting it
// afterwards: the row shows the success, and 开始申请 again sends no second
// application for the trial.
TEST_F(ProgramRunTest, AStopDuringTheApplyRequestNeverLeadsToASecondApplication) {
    sign_in();
    collect();
    window_->set_check_state(0, 1);
    const GbkText id = window_->cell_text(0, kColumnTrialId);
    gate_.hold("/detail/apply/" + id.bytes() + "/");
    program_->apply_clicked(*window_);
    gate_.wait_until_held("/detail/apply/" + id.bytes() + "/");
    program_->apply_clicked(*window_);  // stop
    gate_.release_all();
    program_->apply_runs().join();
    ASSERT_TRUE(ui_->settle());
    EXPECT_EQ(window_->cell_text(0, kColumnResult), gbk(u8"申请成功"));
    EXPECT_EQ(window_->part_text(1), gbk(u8"申请成功：1个"));

    apply();
    EXPECT_EQ(apply_posts_for(id), 1u);
    EXPECT_EQ(program_->record().entries().size(), 1u);
}

// The 已申请 marks are the signed-in account's: a sign-in as another account
// changes them before any 全选 or run can act on them, and forgetting the
// record takes them away.
TEST_F(ProgramRunTest, TheMarksFollowTheSignedInAccountAndGoWithTheRecord) {
    sign_in();
    collect();
    window_->set_check_state(0, 1);
    window_->set_check_state(1, 1);
    apply();
    const std::vector<GbkText> demos{window_->cell_text(0, kColumnResult), window_->cell_text(1, kColumnResult)};
    ASSERT_EQ(demos, (std::vector<GbkText>{gbk(u8"申请成功"), gbk(u8"申请成功")}));

    start_program();
    sign_in();
    collect();
    EXPECT_EQ(window_->cell_text(0, kColumnResult), gbk(u8"已申请"));
    EXPECT_EQ(window_->cell_text(1, kColumnResult), gbk(u8"已申请"));
    window_->set_cell_text(2, kColumnResult, gbk(u8"申请失败"));  // as a run of demo's leaves it
    window_->set_cell_tool_tip(2, kColumnResult, ascii("a reason of demo's"));

    // Another account, no new collection: it applied for none of them.
    sign_in("tester", "a&b+c%d=e \xca\xd4\xd3\xc3");
    for (int row = 0; row < window_->row_count(); ++row)
        EXPECT_EQ(window_->cell_text(row, kColumnResult), GbkText()) << row;
    EXPECT_EQ(window_->cell_tool_tip(2, kColumnResult), GbkText());
    toggle_select_all(*window_);
    for (int row = 0; row < window_->row_count(); ++row) EXPECT_EQ(window_->check_state(row), 1) << row;
    for (int row = 2; row < window_->row_count(); ++row) window_->set_check_state(row, 0);
    apply();
    const GbkText first = window_->cell_text(0, kColumnTrialId);
    EXPECT_EQ(apply_posts_for(first), 2u);  // demo's, and now tester's
    window_->set_cell_text(3, kColumnResult, gbk(u8"申请成功"));  // as if tester's

    // Back to demo: its marks, and nothing of tester's.
    sign_in();
    EXPECT_EQ(window_->cell_text(0, kColumnResult), gbk(u8"已申请"));
    EXPECT_EQ(window_->cell_text(1, kColumnResult), gbk(u8"已申请"));
    EXPECT_EQ(window_->cell_text(3, kColumnResult), GbkText());

    // The same account again changes nothing: a run's results stay.
    window_->set_cell_text(4, kColumnResult, gbk(u8"申请失败"));
    sign_in();
    EXPECT_EQ(window_->cell_text(4, kColumnResult), gbk(u8"申请失败"));

    ASSERT_TRUE(program_->record().forget());
    program_->record_forgotten(*window_);
    for (int row = 0; row < window_->row_count(); ++row)
        EXPECT_NE(window_->cell_text(row, kColumnResult), gbk(u8"已申请")) << row;
    EXPECT_EQ(window_->cell_text(4, kColumnResult), gbk(u8"申请失败"));
}

TEST_F(ProgramRunTest, TheBarGoesWithAStopAndTheRunShowsNothingAfterIt) {
    sign_in();
    collect();
    window_->set_check_state(0, 1);
    window_->set_check_state(1, 1);
    const GbkText second = window_->cell_text(1, kColumnTrialId);
    gate_.hold("/" + second.bytes() + ".html");
    program_->apply_clicked(*window_);
    gate_.wait_until_held("/" + second.bytes() + ".html");
    EXPECT_EQ(window_->progress(), apply_progress(1, 2));
    EXPECT_EQ(window_->row_in_progress(), 1);

    program_->apply_clicked(*window_);  // stop
    EXPECT_EQ(window_->progress(), std::nullopt);
    EXPECT_EQ(window_->row_in_progress(), -1);
    gate_.release_all();
    program_->apply_runs().join();
    EXPECT_EQ(window_->progress(), std::nullopt);
    EXPECT_EQ(window_->progress_history().back(), "(none)");
    EXPECT_TRUE(notices_.notices().empty());  // stopped: no notice
}

TEST_F(ProgramRunTest, ARunThatEndsByItselfNotifiesOnlyWhileTheWindowIsNotActive) {
    sign_in();
    window_->set_active(false);
    collect();
    ASSERT_TRUE(eventually([&] { return notices_.notices().size() == 1; }));
    EXPECT_EQ(notices_.notices()[0], "TrialDesk: 采集完毕：20 个商品");

    window_->set_check_state(0, 1);
    window_->set_check_state(5, 1);
    apply();
    ASSERT_TRUE(eventually([&] { return notices_.notices().size() == 2; }));
    const int failed = window_->cell_text(5, kColumnResult) == gbk(u8"申请失败") ? 1 : 0;
    EXPECT_EQ(notices_.notices()[1], "TrialDesk: 申请完毕：成功 " + std::to_string(2 - failed) + " 个，失败 " +
                                         std::to_string(failed) + " 个");

    // The user works in the window: the window shows it all.
    window_->set_active(true);
    window_->set_check_state(2, 1);
    apply();
    collect();
    EXPECT_EQ(notices_.notices().size(), 2u);

    // A stopped collection says nothing either.
    window_->set_active(false);
    gate_.hold("/list-");
    program_->collect_clicked(*window_);
    gate_.wait_until_held("/list-");
    program_->collect_clicked(*window_);
    gate_.release_all();
    program_->collect_runs().join();
    EXPECT_EQ(notices_.notices().size(), 2u);
}

TEST_F(ProgramRunTest, AnUnwritableRecordIsToldOnTheTotalsFromTheStart) {
    start_program(folder_.path());  // a folder where the file should be
    EXPECT_NE(find_text(window_->part_tool_tip(1), gbk(u8"申请记录没有保存")), -1);
    EXPECT_EQ(window_->part_tool_tip(2), window_->part_tool_tip(1));
    EXPECT_EQ(window_->part_text(1), gbk(u8"申请成功：0个"));
}

TEST_F(ProgramRunTest, TheRecordWindowsRowsNewestFirstByAccountAsCsvAndForgotten) {
    ApplyRecord& record = program_->record();
    const auto add = [&](const char* time, const char* account, const char* id, bool accepted) {
        record.append({.time = time, .account = account, .trial_id = id, .title = "t,\"" + std::string(id),
                       .address = "http://a/" + std::string(id), .accepted = accepted,
                       .reason = accepted ? "" : "=cmd"});
    };
    add("2024-05-01 10:00:00", "demo", "1", true);
    add("2024-05-01 11:00:00", "\xe5\xbc\xa0\xe4\xb8\x89", "2", false);  // 张三
    add("2024-05-01 12:00:00", "demo", "3", false);

    RecordListing listing(record);
    EXPECT_EQ(listing.accounts(), (std::vector<GbkText>{ascii("demo"), gbk(u8"张三")}));
    ASSERT_EQ(listing.row_count(), 3);
    EXPECT_EQ(listing.cell(0, kRecordTrial), ascii("3"));  // newest first
    EXPECT_EQ(listing.cell(2, kRecordTrial), ascii("1"));
    EXPECT_EQ(listing.cell(2, kRecordResult), gbk(u8"申请成功"));
    EXPECT_EQ(listing.cell(1, kRecordAccount), gbk(u8"张三"));
    EXPECT_EQ(listing.cell(0, kRecordTime), ascii("2024-05-01 12:00:00"));
    EXPECT_EQ(listing.reason(0), ascii("=cmd"));
    EXPECT_EQ(listing.cell(0, kRecordReason), ascii("=cmd"));  // readable without hovering
    EXPECT_EQ(listing.cell(2, kRecordReason), GbkText());
    EXPECT_EQ(record_column_titles().size(), static_cast<std::size_t>(kRecordColumnCount));
    EXPECT_EQ(record_column_widths().size(), static_cast<std::size_t>(kRecordColumnCount));

    listing.filter_by_account(0);
    ASSERT_EQ(listing.row_count(), 2);
    EXPECT_EQ(listing.cell(0, kRecordTrial), ascii("3"));
    EXPECT_EQ(listing.cell(1, kRecordTrial), ascii("1"));
    // The list's CSV writer: its byte-order mark, quoting and formula guard.
    EXPECT_EQ(listing.csv(), "\xEF\xBB\xBF" + std::string(reinterpret_cast<const char*>(
                                                  u8"时间,账号,商品ID,商品名称,商品地址,申请状态,原因\r\n"
                                                  u8"2024-05-01 12:00:00,demo,3,\"t,\"\"3\",http://a/3,申请失败,'=cmd\r\n"
                                                  u8"2024-05-01 10:00:00,demo,1,\"t,\"\"1\",http://a/1,申请成功,\r\n")));

    // Appended meanwhile: a refresh shows it, the filter kept.
    add("2024-05-01 13:00:00", "demo", "4", true);
    listing.refresh();
    EXPECT_EQ(listing.account_filter(), 0);
    EXPECT_EQ(listing.row_count(), 3);

    EXPECT_FALSE(RecordListing::forget_question().empty());
    EXPECT_TRUE(listing.forget());
    EXPECT_EQ(listing.row_count(), 0);
    EXPECT_TRUE(listing.accounts().empty());
    EXPECT_FALSE(std::filesystem::exists(folder_ / "apply-record.tsv"));
    EXPECT_FALSE(record.applied_before("demo", "1"));
}

}  // namespace
}  // namespace trialdesk
