/*
 * Tests for the automatic apply run, from three pure helpers (finding the cache key in a page, the
 * progress text, and whether an answer counts as accepted) up to whole runs over the rows of a
 * window. ApplyRunTest drives runs against the demo service: a request gate can hold any request
 * mid-flight, and a timeline records requests and waits in the order they happen. ApplyWire checks
 * the exact request bytes against a recording server. ApplyNetworkFailures scripts each row's fate
 * to test how unanswered requests end a run. In every fixture, run_auto_apply runs on a WorkerRuns
 * thread while a UiThread drains the UiQueue into a FakeWindow; a test starts the run, optionally
 * holds or stops it, joins it, and then reads rows, status-bar parts, totals and the record.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <mutex>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "demo/catalogue.h"
#include "demo/demo_service.h"
#include "demo/listing_page.h"
#include "fake_window.h"
#include "http/expected_request.h"
#include "http/http_request.h"
#include "service/auto_apply.h"
#include "service/login.h"
#include "service/network_failure.h"
#include "service/run_progress.h"
#include "service/worker_runs.h"
#include "support/raw_server.h"
#include "support/gbk_print.h"
#include "support/request_gate.h"
#include "support/temp_folder.h"
#include "text/code_page.h"
#include "text/text_ops.h"
#include "ui_thread.h"

namespace trialdesk {
namespace {

using test_support::http_response;
using test_support::RawReply;
using test_support::RawServer;
using testing::FakeWindow;
using testing::UiThread;

// The cases pin the key as the text after `id='cache_key' value="` up to the next double quote.
// The marker must match exactly, in case and in its single quotes; only the first occurrence
// counts; and a page without a closing quote or without the marker gives an empty key.
TEST(ApplyCuts, CacheKeyIsTheTextUpToTheNextQuote) {
    const struct {
        const char* intent;
        std::string page;
        const char* key;
    } cases[] = {
        {"the input's value", R"(<input type="hidden" id='cache_key' value="a1B-2_c=">)", "a1B-2_c="},
        {"the first of two", R"(id='cache_key' value="one" id='cache_key' value="two")", "one"},
        {"an empty value", R"(id='cache_key' value="">)", ""},
        {"no closing quote", R"(id='cache_key' value="abc)", ""},
        {"the marker in another case", R"(id='CACHE_KEY' value="abc")", ""},
        {"double quotes around the id", R"(id="cache_key" value="abc")", ""},
        {"a zero byte ends the page first", std::string("id='cache_key' value=\"ab\0cd\"", 27), ""},
        {"no key at all", "<html></html>", ""},
    };
    // The zero-byte case builds its string with an explicit length, so the embedded zero byte
    // stays in the page; a plain literal would end at it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        const ByteBuffer body(c.page.begin(), c.page.end());
        EXPECT_EQ(cache_key(bytes_to_text(body)), ascii(c.key));
    }
}

// The seconds are the wait rounded up to whole seconds: 1 ms and 1000 ms both show 1, 1001 ms
// shows 2, and 0 shows no countdown at all. The largest int32, 2147483647 ms, is 2147483.647 s,
// which rounds up to 2147484; this case checks that the rounding still holds at the very top of
// the range.
TEST(ApplyProgress, TheSecondsToTheNextRowRoundUpEvenForTheLongestWait) {
    const struct {
        std::int32_t wait_ms;
        const char8_t* text;
    } cases[] = {
        {0, u8"申请 1/3"},
        {1, u8"申请 1/3，下一个 1 秒后"},
        {1000, u8"申请 1/3，下一个 1 秒后"},
        {1001, u8"申请 1/3，下一个 2 秒后"},
        {std::numeric_limits<std::int32_t>::max(), u8"申请 1/3，下一个 2147484 秒后"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wait_ms);
        EXPECT_EQ(apply_progress(1, 3, c.wait_ms).text, gbk(c.text));
    }
}

// Acceptance is the exact text `"success":true` anywhere in the answer, with or without a callback
// wrapper around it and in any key order. A capital S, a blank after the colon, or false does not
// count.
TEST(ApplyCuts, AcceptedOnlyWithTheExactMarker) {
    const struct {
        const char* answer;
        bool accepted;
    } cases[] = {
        {R"(jQuery1102039009670963786924_1700000000000({"success":true,"msg":"ok"});)", true},
        {R"({"msg":"x","success":true})", true},
        {R"({"Success":true})", false},
        {R"({"success": true})", false},
        {R"({"success":false})", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(apply_accepted(ascii(c.answer)), c.accepted);
    }
}

// Apply runs against the demo service, with a thread playing the UI thread.
const GbkText kSucceeded = gbk(u8"申请成功");
const GbkText kFailed = gbk(u8"申请失败");

// The demo service's hook runs for each request before it is answered, on the service's thread. It
// first notes the request in the timeline, then passes the gate, which blocks for as long as the
// test holds that target. This is how a test can stop a run while a chosen request is in flight.
class ApplyRunTest : public ::testing::Test {
protected:
    // The interval is set to "0" so that runs do not wait between rows unless a test sets another
    // interval.
    ApplyRunTest()
        : demo_({.before_answer = [this](const std::string&, const std::string& target) {
              note_request(target);
              gate_.pass(target);
          }}) {
        EXPECT_TRUE(demo_.start(0));
        endpoints_ = Endpoints::demo(demo_.port());
        window_.set_text(Control::编辑框_间隔, ascii("0"));
    }
    // The destructor body runs before any member is destroyed, so every request still held at the
    // gate is let through before runs_ and demo_ go.
    ~ApplyRunTest() override { gate_.release_all(); }

    std::string suffix() const { return ".trialdesk.localhost:" + std::to_string(demo_.port()); }

    // ASSERT_EQ in a void helper returns only from the helper, so a failed sign-in still lets the
    // calling test go on.
    void sign_in() { ASSERT_EQ(login(window_, endpoints_, jar_, ascii("demo"), ascii("demo123")), gbk(u8"登陆成功")); }

    // A row for the trial at `index` of 全部商品, as a collection writes it.
    void add_row(int index, bool ticked) {
        // Trial indexes count from 1,000,000 in the demo catalogue, so index 3 is trial 1000003.
        // The row number written is the row count before the append, plus one.
        const demo::Trial trial = *demo::find_trial(1'000'000 + index);
        window_.append_row({ascii(std::to_string(window_.row_count() + 1)), utf8_to_gbk(trial.title),
                            ascii(trial.copies), ascii("9"), utf8_to_gbk(trial.shipping),
                            ascii(std::to_string(trial.id)), ascii(demo::trial_address(trial, suffix()))});
        window_.set_check_state(window_.row_count() - 1, ticked ? 1 : 0);
    }

    // The list from a pattern: 'T' ticked, '.' not, 'S' ticked and reading
    // "申请成功" already, 'F' ticked and reading "申请失败"; row r holds trial
    // index r + 1.
    void set_rows(std::string_view pattern) {
        // Rows are cleared first, so each case of a loop starts from its own pattern alone.
        window_.delete_all_rows();
        for (int row = 0; row < static_cast<int>(pattern.size()); ++row) {
            const char kind = pattern[static_cast<std::size_t>(row)];
            add_row(row + 1, kind != '.');
            if (kind == 'S') window_.set_cell_text(row, kColumnResult, kSucceeded);
            if (kind == 'F') window_.set_cell_text(row, kColumnResult, kFailed);
        }
    }

    void start() {
        // The button is set to the stop text, as the window does when a run begins; the closing
        // step of a run sets it back, which tests read.
        window_.set_text(Control::按钮_开始申请, gbk(u8"停止申请"));
        // Waits are observed on the run's thread. The first-wait action is swapped out for nullptr
        // as it runs, so it fires at most once per run. record_ stays null unless a test sets it,
        // which leaves the run without a record.
        runs_.start([this](RunContext& run) {
            run.observe_waits([this](std::int32_t ms) {
                note("wait " + std::to_string(ms));
                if (at_first_wait_) std::exchange(at_first_wait_, nullptr)();
            });
            run_auto_apply(run, endpoints_, jar_, totals_, record_);
        });
    }
    void apply() {
        start();
        runs_.join();
    }
    // What requests arrived since the sign-in, without their stamps.
    std::vector<std::string> apply_requests() const {
        std::vector<std::string> out;
        // Each request is copied by value, so trimming it leaves the service's own list untouched.
        // Sign-in requests under /check/ are left out.
        for (std::string request : demo_.requests()) {
            if (request.find("/check/") != std::string::npos) continue;
            const auto stamp = request.find("callback=jQuery1102039009670963786924_");
            // "callback=jQuery1102039009670963786924_" is 38 characters long: 9 for "callback=",
            // 28 for the name, and 1 for the underscore. Cutting at the match plus 38 therefore
            // keeps everything up to the underscore and drops the time stamp after it, so requests
            // compare equal from run to run.
            if (stamp != std::string::npos) request.resize(stamp + 38);
            out.push_back(request);
        }
        return out;
    }
    // The page's host follows the trial's kind, while every apply request goes to the vip host, as
    // apply_request builds it.
    std::string page_request(int index) const {
        const demo::Trial trial = *demo::find_trial(1'000'000 + index);
        return std::string(trial.kind == demo::TrialKind::platinum ? "vip"
                           : trial.kind == demo::TrialKind::brand  ? "brand"
                                                                   : "detail") +
               suffix() + " /" + std::to_string(trial.id) + ".html";
    }
    std::string apply_request(int index) const {
        return "vip" + suffix() + " /detail/apply/" + std::to_string(1'000'000 + index) +
               "/?callback=jQuery1102039009670963786924_";
    }
    // What the run did, in order: "page N" and "apply N" for the requests
    // for trial index N as they arrive, "wait MS" for every wait it asks for.
    std::vector<std::string> timeline() const {
        // The timeline is written from the service's thread and from the run's thread and read
        // from the test's thread, so every access takes the mutex.
        std::lock_guard lock(timeline_mutex_);
        return timeline_;
    }
    void clear_timeline() {
        std::lock_guard lock(timeline_mutex_);
        timeline_.clear();
    }
    void note(const std::string& event) {
        std::lock_guard lock(timeline_mutex_);
        timeline_.push_back(event);
    }
    void note_request(const std::string& target) {
        // std::stoi stops at the first character that is not a digit. For
        // "/detail/apply/1000003/?callback=..." the number starts after the 14 characters of
        // "/detail/apply/" and gives 1000003, noted as "apply 3". For "/1000002.html" it starts at
        // offset 1 and is noted as "page 2".
        const auto index = [&](std::size_t at) { return std::to_string(std::stoi(target.substr(at)) - 1'000'000); };
        if (target.starts_with("/detail/apply/")) note("apply " + index(14));
        else if (target.ends_with(".html")) note("page " + index(1));
    }

    std::vector<GbkText> results() const {
        std::vector<GbkText> out;
        for (const auto& row : window_.rows()) out.push_back(row[kColumnResult]);
        return out;
    }

    // Members are destroyed in reverse order. The gate is declared before the service so that it
    // outlives the service's hook. ui_ needs queue_ and window_ built before it, and runs_,
    // declared last, goes first.
    testing::RequestGate gate_;
    demo::DemoService demo_;
    Endpoints endpoints_;
    FakeWindow window_;
    UiQueue queue_;
    UiThread ui_{queue_, window_};
    SessionCookieJar jar_;
    ApplyTotals totals_;
    mutable std::mutex timeline_mutex_;
    std::vector<std::string> timeline_;
    std::function<void()> at_first_wait_;  // on the run's thread, as the first wait begins
    ApplyRecord* record_ = nullptr;         // where the run records, when a test gives one
    WorkerRuns runs_{queue_};
};

// Rows 1, 3 and 5 are ticked, since index % 2 == 1. Trial 5 refuses, which gives two successes and
// one failure.
TEST_F(ApplyRunTest, ThreeTickedRowsOfFiveAndASecondRunCountingOn) {
    sign_in();
    // Trials 1 to 5 of the catalogue; trial 5 is closed and always refuses.
    for (int index = 1; index <= 5; ++index) add_row(index, index % 2 == 1);
    apply();
    EXPECT_EQ(apply_requests(), (std::vector<std::string>{page_request(1), apply_request(1), page_request(3),
                                                          apply_request(3), page_request(5), apply_request(5)}));
    EXPECT_EQ(results(), (std::vector<GbkText>{kSucceeded, {}, kSucceeded, {}, kFailed}));
    EXPECT_EQ(window_.part_text(1), gbk(u8"申请成功：2个"));
    EXPECT_EQ(window_.part_text(2), gbk(u8"申请失败：1个"));
    EXPECT_EQ(window_.part_text(0), gbk(u8"工作状态：申请完毕"));
    EXPECT_EQ(window_.text(Control::按钮_开始申请), gbk(u8"开始申请"));
    EXPECT_EQ(window_.cell_tool_tip(4, kColumnResult), GbkText());  // the service answered: no network fault

    // A second run: row 2 succeeded already and stays ticked, so it sends
    // nothing and counts nothing; row 4 failed and is applied for again.
    window_.set_check_state(1, 1);
    window_.set_check_state(0, 0);
    // The service's request list keeps growing across runs, so only the requests after this point
    // belong to the second run.
    const std::size_t before = apply_requests().size();
    apply();
    const auto requests = apply_requests();
    EXPECT_EQ(std::vector<std::string>(requests.begin() + static_cast<std::ptrdiff_t>(before), requests.end()),
              (std::vector<std::string>{page_request(2), apply_request(2), page_request(5), apply_request(5)}));
    EXPECT_EQ(results(), (std::vector<GbkText>{kSucceeded, kSucceeded, kSucceeded, {}, kFailed}));
    EXPECT_EQ(window_.part_text(1), gbk(u8"申请成功：3个"));
    EXPECT_EQ(window_.part_text(2), gbk(u8"申请失败：2个"));
    // totals_ lives in the fixture, so the second run adds to the first: 2 + 1 successes and 1 + 1
    // failures.
    EXPECT_EQ(totals_.succeeded, 3);
    EXPECT_EQ(totals_.failed, 2);
}

// Without sign_in the jar holds no session, so the apply is refused and the row fails.
TEST_F(ApplyRunTest, WithoutASignedInSessionTheServiceRefusesEveryKey) {
    add_row(1, true);
    apply();
    EXPECT_EQ(results(), std::vector<GbkText>{kFailed});
    EXPECT_EQ(window_.part_text(2), gbk(u8"申请失败：1个"));
}

// The status-bar parts are set to "x" beforehand to show that a run rewrites the totals even when
// no row sends anything.
TEST_F(ApplyRunTest, RowsThatSendNothingStillShowTheTotals) {
    add_row(1, false);
    add_row(2, false);
    add_row(3, true);
    window_.set_cell_text(2, kColumnResult, kSucceeded);
    window_.set_part_text(1, ascii("x"));
    window_.set_part_text(2, ascii("x"));
    window_.set_text(Control::编辑框_间隔, ascii("600000"));  // ten minutes: no wait may come
    apply();
    EXPECT_TRUE(demo_.requests().empty());
    EXPECT_EQ(window_.part_text(1), gbk(u8"申请成功：0个"));
    EXPECT_EQ(window_.part_text(2), gbk(u8"申请失败：0个"));
    EXPECT_EQ(timeline(), std::vector<std::string>());
    EXPECT_EQ(results(), (std::vector<GbkText>{{}, {}, kSucceeded}));
}

// Here the totals keep their "x": with no rows, only the working state and the button change.
TEST_F(ApplyRunTest, AnEmptyListOnlyOpensAndClosesTheRun) {
    window_.set_part_text(1, ascii("x"));
    window_.set_part_text(2, ascii("x"));
    apply();
    EXPECT_EQ(window_.part_text(0), gbk(u8"工作状态：申请完毕"));
    EXPECT_EQ(window_.part_text(1), ascii("x"));
    EXPECT_EQ(window_.part_text(2), ascii("x"));
    EXPECT_EQ(window_.text(Control::按钮_开始申请), gbk(u8"开始申请"));
}

// Where the waits fall and how long each is, among the requests of a run.
// Rows as set_rows() takes them.
TEST_F(ApplyRunTest, TheIntervalIsWaitedOnlyBetweenTwoRowsAppliedFor) {
    // at_first_wait runs on the run's thread as the first wait begins, which lets a case change
    // the window mid-run.
    const struct {
        const char* intent;
        const char* rows;
        const char* interval;
        std::function<void(FakeWindow&)> at_first_wait;
        std::vector<std::string> timeline;
    } cases[] = {
        {"rows that send nothing add no wait", ".T.S.TF.", "7", nullptr,
         {"page 2", "apply 2", "wait 7", "page 6", "apply 6", "wait 7", "page 7", "apply 7"}},
        {"none after the last row applied for", "T..", "7", nullptr, {"page 1", "apply 1"}},
        {"none without a row to apply for", ".S..", "7", nullptr, {}},
        {"a new interval counts from the next wait", "TTT", "7",
         [](FakeWindow& window) { window.set_text(Control::编辑框_间隔, ascii("3")); },
         {"page 1", "apply 1", "wait 7", "page 2", "apply 2", "wait 3", "page 3", "apply 3"}},
        {"a row unticked during the wait is passed over, with no second wait", "TTT", "7",
         [](FakeWindow& window) { window.set_check_state(1, 0); },
         {"page 1", "apply 1", "wait 7", "page 3", "apply 3"}},
        {"an interval of 0", "TT", "0", nullptr, {"page 1", "apply 1", "page 2", "apply 2"}},
        {"a negative interval", "TT", "-600000", nullptr, {"page 1", "apply 1", "page 2", "apply 2"}},
        {"an interval without digits", "TT", "abc", nullptr, {"page 1", "apply 1", "page 2", "apply 2"}},
    };
    sign_in();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        set_rows(c.rows);
        window_.set_text(Control::编辑框_间隔, ascii(c.interval));
        // The lambda captures the case by reference. That is sound for this iteration, because
        // at_first_wait_ is replaced before the next case runs.
        at_first_wait_ = c.at_first_wait ? std::function<void()>([&] { c.at_first_wait(window_); }) : nullptr;
        clear_timeline();
        apply();
        EXPECT_EQ(timeline(), c.timeline);
        EXPECT_EQ(window_.part_text(0), gbk(u8"工作状态：申请完毕"));
    }
}

// The page of trial 2 is held until the stop has been requested. The run must then drop the page's
// answer, send no apply, and leave the row's "old" text in place.
TEST_F(ApplyRunTest, AStopWhileAPageIsInFlightSendsNoApplyAndWritesNothing) {
    sign_in();
    add_row(1, true);
    add_row(2, true);
    window_.set_cell_text(1, kColumnResult, ascii("old"));
    gate_.hold("/1000002.html");
    start();
    // Waiting until the request is held makes sure the run is blocked inside the page request
    // before the stop comes, whatever the thread timing.
    gate_.wait_until_held("/1000002.html");
    runs_.request_stop();
    gate_.release("/1000002.html");
    runs_.join();
    EXPECT_EQ(apply_requests(), (std::vector<std::string>{page_request(1), apply_request(1), page_request(2)}));
    EXPECT_EQ(results(), (std::vector<GbkText>{kSucceeded, ascii("old")}));
    EXPECT_EQ(window_.part_text(1), gbk(u8"申请成功：1个"));
    EXPECT_EQ(totals_.succeeded, 1);
    EXPECT_EQ(totals_.failed, 0);
    EXPECT_EQ(window_.part_text(0), gbk(u8"工作状态：正在自动申请中..."));  // no closing step
}

// The service's answer to an apply request that was under way when the run
// was stopped: it reached the record, so it reaches the row and the totals,
// and the next run sends no second application for the trial.
TEST_F(ApplyRunTest, AStopWhileTheApplyIsInFlightStillShowsTheAnswerAndNoSecondApplyGoesOut) {
    // The record has no file, so it keeps its entries in memory only. set_account names the
    // account the run's entries are filed under.
    ApplyRecord record;
    record.set_account(ascii("demo"));
    record_ = &record;
    sign_in();
    set_rows("TT");
    gate_.hold("/detail/apply/");
    start();
    gate_.wait_until_held("/detail/apply/");
    runs_.request_stop();
    gate_.release("/detail/apply/");
    runs_.join();
    // After join, the answer's display may still be queued for the UI thread; settle lets it reach
    // the window before the rows are read.
    ASSERT_TRUE(ui_.settle());
    EXPECT_EQ(results(), (std::vector<GbkText>{kSucceeded, {}}));
    EXPECT_EQ(window_.part_text(1), gbk(u8"申请成功：1个"));
    EXPECT_EQ(window_.part_text(2), gbk(u8"申请失败：0个"));
    EXPECT_EQ(totals_.succeeded, 1);
    ASSERT_EQ(record.entries().size(), 1u);
    EXPECT_TRUE(record.entries()[0].accepted);

    // The second run leaves trial 1 alone, since its row now reads success, and applies for trial
    // 2. Trial 1's apply therefore shows up exactly once in the whole list.
    apply();
    EXPECT_EQ(apply_requests(), (std::vector<std::string>{page_request(1), apply_request(1), page_request(2),
                                                          apply_request(2)}));
    EXPECT_EQ(results(), (std::vector<GbkText>{kSucceeded, kSucceeded}));
    EXPECT_EQ(totals_.succeeded, 2);
    EXPECT_EQ(record.entries().size(), 2u);
}

// A row that does not show what the record knows (another run of the
// program applied for it, say) is not applied for a second time.
TEST_F(ApplyRunTest, TheRecordIsAskedAsWellAsTheRow) {
    // Of the three entries, only demo's success for 1000001 counts. 1000002 succeeded for another
    // account, and 1000003 failed, so both of those rows are applied for.
    ApplyRecord record;
    record.set_account(ascii("demo"));
    record.append({.time = "2024-05-01 10:00:00", .account = "demo", .trial_id = "1000001", .accepted = true});
    record.append({.time = "2024-05-01 10:00:01", .account = "other", .trial_id = "1000002", .accepted = true});
    record.append({.time = "2024-05-01 10:00:02", .account = "demo", .trial_id = "1000003", .accepted = false});
    record_ = &record;
    sign_in();
    set_rows("TTT");
    // The old tool tip on the row passed over has to be cleared once the row shows the
    // applied-before text.
    window_.set_cell_tool_tip(0, kColumnResult, ascii("an old tip"));
    apply();
    EXPECT_EQ(apply_requests(), (std::vector<std::string>{page_request(2), apply_request(2), page_request(3),
                                                          apply_request(3)}));
    EXPECT_EQ(results(), (std::vector<GbkText>{applied_before_text(), kSucceeded, kSucceeded}));
    EXPECT_EQ(window_.cell_tool_tip(0, kColumnResult), GbkText());
    EXPECT_EQ(totals_.succeeded, 2);
}

// Closing the window cuts off the apply request in flight: that is no
// refusal of the service's, and its answer is unknown, so nothing is
// recorded and a later run takes the trial for one not applied for.
TEST_F(ApplyRunTest, AnApplyCutOffByTheClosingWindowIsRecordedNowhere) {
    // The gate is released only after join, so the run ends while its apply is still held.
    // abandon_requests cuts that request off, and allow_requests afterwards ends the abandonment.
    ApplyRecord record;
    record.set_account(ascii("demo"));
    record_ = &record;
    sign_in();
    set_rows("T");
    gate_.hold("/detail/apply/");
    start();
    gate_.wait_until_held("/detail/apply/");
    runs_.request_stop();  // as closing does: the stop, then the abandonment
    abandon_requests();
    runs_.join();
    gate_.release("/detail/apply/");
    allow_requests();
    ASSERT_TRUE(ui_.settle());
    EXPECT_TRUE(record.entries().empty());
    EXPECT_EQ(results(), std::vector<GbkText>{GbkText()});
    EXPECT_EQ(totals_.failed, 0);
}

// The interval is changed while row 0's page is held, so the run reads 600000 only after that row
// is done.
TEST_F(ApplyRunTest, AStopEndsTheWaitAndTheRowAfterItIsNotApplied) {
    sign_in();
    add_row(1, true);
    add_row(2, true);
    gate_.hold("/1000001.html");
    start();
    gate_.wait_until_held("/1000001.html");
    window_.set_text(Control::编辑框_间隔, ascii("600000"));  // ten minutes, read after the row
    gate_.release("/1000001.html");
    // Until the wait begins; a guard against hanging when it never does.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The loop polls until the timeline shows the long wait, waiting at most 5 ms on the UI queue
    // each pass. The ten-second limit ends the loop if the wait never starts.
    while ((timeline().empty() || timeline().back() != "wait 600000") && std::chrono::steady_clock::now() < give_up)
        queue_.wait_for_work(std::chrono::milliseconds(5));
    runs_.request_stop();  // ends the wait at once
    runs_.join();
    EXPECT_EQ(results(), (std::vector<GbkText>{kSucceeded, {}}));
    EXPECT_EQ(timeline(), (std::vector<std::string>{"page 1", "apply 1", "wait 600000"}));
    EXPECT_EQ(window_.part_text(0), gbk(u8"工作状态：正在自动申请中..."));
    EXPECT_EQ(window_.text(Control::按钮_开始申请), gbk(u8"停止申请"));  // the closing step never came
}

// The run visits only the three rows it started with. New row 0 is ticked but holds trial 4, so
// the result of trial 1's apply is written to no row. New rows 1 and 2 are unticked, and row 3
// lies beyond the three.
TEST_F(ApplyRunTest, RowsChangedDuringARun) {
    sign_in();
    add_row(1, true);
    add_row(2, true);
    add_row(3, true);
    gate_.hold("/1000001.html");
    start();
    gate_.wait_until_held("/1000001.html");
    // The list is cleared and refilled while row 0's page is in flight: the
    // new row 0 holds another trial, the new rows 1 and 2 are not ticked,
    // and the row appended beyond the three is not visited.
    window_.delete_all_rows();
    add_row(4, true);
    add_row(6, false);
    add_row(7, false);
    add_row(8, true);
    gate_.release("/1000001.html");
    runs_.join();
    EXPECT_EQ(apply_requests(), (std::vector<std::string>{page_request(1), apply_request(1)}));
    EXPECT_EQ(results(), std::vector<GbkText>(4));  // row 0's result belongs to no row now
    EXPECT_EQ(window_.part_text(1), gbk(u8"申请成功：1个"));
    // The interval is read only when a second row is about to be applied for, so reading it zero
    // times shows that no wait was prepared.
    EXPECT_EQ(window_.text_reads(Control::编辑框_间隔), 0);  // no second row applied for, so no wait
}

// The exact bytes of the two requests of an apply, and what odd pages,
// ids and answers lead to, against a recording server.
class ApplyWire : public ::testing::Test {
protected:
    // The server answers a sign-in POST under /check/ with a session cookie, any other POST with
    // the apply reply, and a GET with the page reply. replies_ is atomic because the server's
    // thread reads it while the test's thread sets it.
    struct Replies {
        RawReply page, apply;
    };

    ApplyWire()
        : server_([this](std::size_t, const std::string& request) {
              if (request.starts_with("POST /check/"))
                  return RawReply{http_response("200 OK", "Set-Cookie: sid=S1; path=/\r\n", R"({"success":true})")};
              return request.starts_with("POST ") ? replies_.load()->apply : replies_.load()->page;
          }),
          endpoints_(Endpoints::demo(server_.port())) {
        EXPECT_EQ(login(window_, endpoints_, jar_, ascii("demo"), ascii("pw")), gbk(u8"登陆成功"));
        window_.set_text(Control::编辑框_间隔, ascii("0"));
    }

    std::string page_url() const { return server_.url_on("brand.trialdesk.localhost", "/7.html"); }
    static RawReply ok(std::string_view body) { return RawReply{http_response("200 OK", "", body)}; }

    // One run over one ticked row; gives the requests it made.
    std::vector<std::string> apply(const GbkText& trial_id, const Replies& replies) {
        replies_ = &replies;
        window_.delete_all_rows();
        window_.append_row({ascii("1"), ascii("t"), ascii("5"), ascii("9"), ascii("x"), trial_id, ascii(page_url())});
        window_.set_check_state(0, 1);
        const std::size_t before = server_.requests().size();
        WorkerRuns runs(queue_);
        // No record is passed, so these runs consult and write no record.
        runs.start([this](RunContext& run) { run_auto_apply(run, endpoints_, jar_, totals_); });
        runs.join();
        const auto all = server_.requests();
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }

    std::atomic<const Replies*> replies_{nullptr};
    RawServer server_;
    Endpoints endpoints_;
    FakeWindow window_;
    UiQueue queue_;
    UiThread ui_{queue_, window_};
    SessionCookieJar jar_;
    ApplyTotals totals_;
};

// The page GET goes to the brand host with the cookie as its last header. The apply POST goes to
// the vip host with a 13-digit stamp after the callback name. Its body is the key exactly as
// found, unencoded: "cache_key=" (10) plus "k&1=2%3" (7) makes the Content-Length of 17.
TEST_F(ApplyWire, PageThenApplyWithTheJarLastAndTheKeyAsFound) {
    const auto requests = apply(ascii("7"), {ok(R"(<input id='cache_key' value="k&1=2%3">)"), ok(R"(cb({"success":true}))")});
    ASSERT_EQ(requests.size(), 2u);
    const std::string host = "Host: vip.trialdesk.localhost:" + std::to_string(server_.port());
    EXPECT_EQ(requests[0], request_bytes("GET /7.html HTTP/1.1",
                                         std::vector<std::string>{"Host: brand.trialdesk.localhost:" +
                                                                      std::to_string(server_.port()),
                                                                  agent_line()} +
                                             default_lines(page_url()) + std::vector<std::string>{"Cookie: sid=S1"}));

    const std::string head = "POST /detail/apply/7/?callback=jQuery1102039009670963786924_";
    ASSERT_EQ(requests[1].substr(0, head.size()), head);
    const std::string stamp = requests[1].substr(head.size(), 13);
    EXPECT_TRUE(std::all_of(stamp.begin(), stamp.end(), [](char c) { return c >= '0' && c <= '9'; })) << stamp;
    const std::string url = "http://vip.trialdesk.localhost:" + std::to_string(server_.port()) +
                            "/detail/apply/7/?callback=jQuery1102039009670963786924_" + stamp;
    EXPECT_EQ(requests[1], request_bytes(head + stamp + " HTTP/1.1",
                                         std::vector<std::string>{host, agent_line()} + default_lines(url) +
                                             std::vector<std::string>{"Cookie: sid=S1", "Content-Length: 17"},
                                         "cache_key=k&1=2%3"));
    EXPECT_EQ(window_.cell_text(0, kColumnResult), kSucceeded);
}

// A missing key or a dropped page does not stop the apply, which is then sent with an empty key.
// An empty id yields "/detail/apply//". An id with a blank or a line break gets only its page
// request, no apply, and fails.
TEST_F(ApplyWire, OddPagesIdsAndAnswers) {
    const RawReply dropped{.drop = true};
    const RawReply good_page = ok(R"(id='cache_key' value="K")");
    const RawReply accepted = ok(R"(jQuery1102039009670963786924_1({"success":true});)");
    const struct {
        const char* intent;
        const char* trial_id;
        Replies replies;
        std::size_t requests;
        const char* apply_start;  // how the apply request begins; "" when none is sent
        const char* body;
        const char8_t* result;
    } cases[] = {
        {"a page without a key still applies", "7", {ok("<html></html>"), accepted}, 2, "POST /detail/apply/7/?",
         "cache_key=", u8"申请成功"},
        {"a failed page still applies with an empty key", "7", {dropped, accepted}, 2, "POST /detail/apply/7/?",
         "cache_key=", u8"申请成功"},
        {"an empty id", "", {good_page, accepted}, 2, "POST /detail/apply//?callback=", "cache_key=K", u8"申请成功"},
        {"Success with a capital S", "7", {good_page, ok(R"({"Success":true})")}, 2, "POST /detail/apply/7/?",
         "cache_key=K", u8"申请失败"},
        {"a failed apply request", "7", {good_page, dropped}, 2, "POST /detail/apply/7/?", "cache_key=K", u8"申请失败"},
        {"an id holding a blank sends no apply", "7 8", {good_page, accepted}, 1, "", "", u8"申请失败"},
        {"an id holding a line break sends no apply", "7\r\nX-Evil: 1", {good_page, accepted}, 1, "", "",
         u8"申请失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        const auto requests = apply(ascii(c.trial_id), c.replies);
        ASSERT_EQ(requests.size(), c.requests);
        // Every case still sends the page first, because the page address comes from the row and
        // not from the id.
        EXPECT_TRUE(requests[0].starts_with("GET /7.html HTTP/1.1\r\n"));
        if (c.requests == 2) {
            EXPECT_TRUE(requests[1].starts_with(c.apply_start)) << requests[1];
            EXPECT_TRUE(requests[1].ends_with(std::string("\r\n\r\n") + c.body)) << requests[1];
        }
        EXPECT_EQ(window_.cell_text(0, kColumnResult), gbk(c.result));
    }
}

// Apply runs against a service that stops answering. Each row's fate is a
// letter: 'A' accepted, 'R' refused by the service, 'D' its apply request
// dropped unanswered, 'P' its page dropped and the apply refused; '.' not
// ticked, 'S' ticked and reading "申请成功" already. Every other row starts
// out reading "old". Row r holds trial id r + 1.
class ApplyNetworkFailures : public ::testing::Test {
protected:
    // The trial id comes from the request line: after the 19 characters of "POST /detail/apply/"
    // for an apply, or after the 5 of "GET /" for a page. std::stoi reads up to the first
    // non-digit, and that number minus 1 indexes the fates, so "3/?callback=..." selects fates[2].
    ApplyNetworkFailures()
        : server_([this](std::size_t, const std::string& request) {
              const bool apply = request.starts_with("POST /detail/apply/");
              const char fate = fates_.load()[std::stoi(request.substr(apply ? 19 : 5)) - 1];
              if (apply && fate == 'A') return ok(R"(cb({"success":true}))");
              if (apply && fate == 'D') return RawReply{.drop = true};
              if (apply) return ok(R"(cb({"success":false}))");
              return fate == 'P' ? RawReply{.drop = true} : ok(R"(id='cache_key' value="K")");
          }),
          endpoints_(Endpoints::demo(server_.port())) {
        window_.set_text(Control::编辑框_间隔, ascii("0"));
    }

    static RawReply ok(std::string_view body) { return RawReply{http_response("200 OK", "", body)}; }

    // Rows are appended, not replaced, so callers clear the window before each run. Row r gets
    // trial id r + 1, and every row not marked 'S' reads "old", so a row the run never reaches can
    // be told apart.
    void apply(const char* fates) {
        fates_ = fates;
        for (int row = 0; fates[row] != '\0'; ++row) {
            // 'B': a trial id holding a blank, which no request can carry.
            const std::string id = std::to_string(row + 1) + (fates[row] == 'B' ? " x" : "");
            window_.append_row({ascii(id), ascii("t"), ascii("5"), ascii("9"), ascii("x"), ascii(id),
                                ascii(server_.url_on("brand.trialdesk.localhost", "/" + id + ".html"))});
            window_.set_check_state(row, fates[row] == '.' ? 0 : 1);
            window_.set_cell_text(row, kColumnResult, fates[row] == 'S' ? gbk(u8"申请成功") : ascii("old"));
        }
        window_.set_text(Control::按钮_开始申请, gbk(u8"停止申请"));
        WorkerRuns runs(queue_);
        runs.start([this](RunContext& run) { run_auto_apply(run, endpoints_, jar_, totals_); });
        runs.join();
    }

    std::atomic<const char*> fates_{""};
    RawServer server_;
    Endpoints endpoints_;
    FakeWindow window_;
    UiQueue queue_;
    UiThread ui_{queue_, window_};
    SessionCookieJar jar_;
    ApplyTotals totals_;
};

// Three apply requests in a row that get no answer end the run. For "DDRDDDA", the refusal on row
// 3 resets the count, and rows 4 to 6 reach three. That makes 6 rows with a page and an apply
// each, 12 requests, and row 7 is never visited.
TEST_F(ApplyNetworkFailures, ThreeRowsInARowWithoutAnAnswerEndTheRun) {
    const struct {
        const char* intent;
        const char* fates;
        bool apply_host_refuses;
        // What each row ends as: 'S' "申请成功", 'F' "申请失败", 'N' "申请失败"
        // with the apply request's failure as its tool tip, 'P' the same
        // with the page's, 'U' the same with "nothing sent", 'o' "old".
        const char* rows;
        std::size_t requests;
        const char8_t* aborted_by;  // the short reason; none when the run ends as usual
    } cases[] = {
        {"three dropped applies", "DDDAA", false, "NNNoo", 6, u8"连接中断"},
        {"the third on the last ticked row ends the run as finished", "DDD.", false, "NNNo", 6, nullptr},
        {"a refusing apply host", "AAAAA", true, "NNNoo", 3, u8"连接被拒绝"},
        {"two are not enough", "DDA", false, "NNS", 6, nullptr},
        {"a refusal answered in between counts anew", "DDRDDDA", false, "NNFNNNo", 12, u8"连接中断"},
        {"a success in between counts anew", "DADDA", false, "NSNNS", 10, nullptr},
        {"rows that send nothing leave the count", "D.SDDA", false, "NoSNNo", 6, u8"连接中断"},
        {"a page without an answer alone is no network failure", "PPPA", false, "PPPS", 8, nullptr},
        {"a trial id that no request can carry leaves the count", "DDBDA", false, "NNUNo", 6, u8"连接中断"},
    };
    const int refused = RawServer{RawReply{}}.port();  // nothing listens there once it is gone
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        window_.delete_all_rows();
        const ApplyTotals before = totals_;
        // Only the apply host can be swapped for the refused port. Pages still reach server_ on
        // the brand host, which is why the refusing case counts 3 requests, all of them pages.
        endpoints_.platinum_host = c.apply_host_refuses
                                       ? ascii("vip.trialdesk.localhost:" + std::to_string(refused))
                                       : Endpoints::demo(server_.port()).platinum_host;
        const std::size_t requests_before = server_.requests().size();
        apply(c.fates);

        EXPECT_EQ(server_.requests().size() - requests_before, c.requests);
        const GbkText apply_note = network_failure_text(c.apply_host_refuses ? RequestFailure::refused
                                                                             : RequestFailure::other,
                                                        endpoints_.platinum_host);
        const GbkText page_note =
            gbk(u8"网络错误：连接中断（brand.trialdesk.localhost:") + ascii(std::to_string(server_.port())) + gbk(u8"）");
        ApplyTotals counted = before;
        for (int row = 0; c.rows[row] != '\0'; ++row) {
            SCOPED_TRACE(row);
            const char end = c.rows[row];
            EXPECT_EQ(window_.cell_text(row, kColumnResult),
                      end == 'S' ? kSucceeded : end == 'o' ? ascii("old") : kFailed);
            const GbkText unsent_note = network_failure_text(RequestFailure::unusable_url, endpoints_.platinum_host);
            EXPECT_EQ(window_.cell_tool_tip(row, kColumnResult),
                      end == 'N' ? apply_note : end == 'P' ? page_note : end == 'U' ? unsent_note : GbkText());
            // A row adds to the totals only if it was ticked, did not already read success, and
            // was reached by the run.
            const bool counts = c.fates[row] != '.' && c.fates[row] != 'S' && end != 'o';
            if (counts) ++(end == 'S' ? counted.succeeded : counted.failed);
        }
        EXPECT_EQ(totals_.succeeded, counted.succeeded);
        EXPECT_EQ(totals_.failed, counted.failed);
        EXPECT_EQ(window_.part_text(2), gbk(u8"申请失败：") + ascii(std::to_string(counted.failed)) + gbk(u8"个"));
        EXPECT_EQ(window_.text(Control::按钮_开始申请), gbk(u8"开始申请"));
        // An aborted run shows its short reason in the status bar and the full network note as
        // that part's tool tip. A run that ends normally has no tool tip.
        EXPECT_EQ(window_.part_text(0), c.aborted_by ? gbk(u8"工作状态：申请中止，") + gbk(c.aborted_by)
                                                     : gbk(u8"工作状态：申请完毕"));
        EXPECT_EQ(window_.part_tool_tip(0), c.aborted_by ? apply_note : GbkText());
    }
}

// The record of applications, as a run writes it.
TEST_F(ApplyRunTest, EachResultIsOnTheDiskBeforeItsRowShowsIt) {
    // on_cell_written fires as each result cell is written and reads the file at that moment. An
    // id found there shows that the record was written before the row showed the result.
    testing::TempFolder folder;
    ApplyRecord record(folder / "apply-record.tsv");
    record.load();
    record.set_account(ascii("demo"));
    record_ = &record;
    sign_in();
    for (int index = 1; index <= 5; ++index) add_row(index, index != 2);
    std::vector<std::string> seen;  // trial ids of the rows shown, and whether the file held each then
    window_.on_cell_written([&](int row, int column) {
        if (column != kColumnResult) return;
        std::ifstream in(folder / "apply-record.tsv", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Row r holds trial index r + 1, so its trial id is 1'000'001 + r.
        const std::string id = std::to_string(1'000'001 + row);
        seen.push_back(id + (text.find("\t" + id + "\t") != std::string::npos ? " on disk" : " missing"));
    });
    apply();
    window_.on_cell_written(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"1000001 on disk", "1000003 on disk", "1000004 on disk",
                                              "1000005 on disk"}));

    ApplyRecord again(folder / "apply-record.tsv");
    again.load();
    const auto entries = again.entries();
    ASSERT_EQ(entries.size(), 4u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Row 1 is unticked and never applied for, so entries 0 to 3 belong to rows 0, 2, 3 and 4.
        const int row = i == 0 ? 0 : static_cast<int>(i) + 1;
        SCOPED_TRACE(row);
        EXPECT_EQ(entries[i].account, "demo");
        EXPECT_EQ(entries[i].trial_id, gbk_to_utf8(window_.cell_text(row, kColumnTrialId)));
        EXPECT_EQ(entries[i].title, gbk_to_utf8(window_.cell_text(row, kColumnTitle)));
        EXPECT_EQ(entries[i].address, gbk_to_utf8(window_.cell_text(row, kColumnAddress)));
        EXPECT_EQ(entries[i].accepted, window_.cell_text(row, kColumnResult) == kSucceeded);
        EXPECT_EQ(entries[i].time.size(), 19u);
    }
    EXPECT_FALSE(entries[3].accepted);  // trial 5 has ended
}

// With no sign-in and an apply host where nothing listens, the apply fails on the network. Its
// entry's reason is the same text as the row's tool tip.
TEST_F(ApplyRunTest, ANetworkFailureGoesIntoTheRecordWithItsReason) {
    ApplyRecord record;
    record.set_account(ascii("demo"));
    record_ = &record;
    endpoints_.platinum_host = ascii("127.0.0.1:1");  // nothing listens there
    add_row(1, true);
    apply();
    const auto entries = record.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_FALSE(entries[0].accepted);
    EXPECT_EQ(entries[0].reason, gbk_to_utf8(window_.cell_tool_tip(0, kColumnResult)));
    EXPECT_FALSE(entries[0].reason.empty());
}

// Both rows reading applied_before_text are passed over, so only one row is applied for, and the
// ten-minute interval is never waited.
TEST_F(ApplyRunTest, RowsAppliedForInAnEarlierRunArePassedLikeSucceededOnes) {
    sign_in();
    add_row(1, true);
    add_row(2, true);
    add_row(3, true);
    window_.set_cell_text(0, kColumnResult, applied_before_text());
    window_.set_cell_text(2, kColumnResult, applied_before_text());
    window_.set_text(Control::编辑框_间隔, ascii("600000"));  // ten minutes: no wait may come
    apply();
    EXPECT_EQ(timeline(), (std::vector<std::string>{"page 2", "apply 2"}));
    EXPECT_EQ(results(), (std::vector<GbkText>{applied_before_text(), kSucceeded, applied_before_text()}));
    EXPECT_EQ(totals_.succeeded, 1);
    EXPECT_EQ(totals_.failed, 0);
}

TEST_F(ApplyRunTest, TheProgressBarCountsTheTickedRowsAndMarksTheRowAppliedFor) {
    const struct {
        const char* intent;
        const char* rows;  // as set_rows() takes them
        const char* interval;
        std::vector<std::string> progress;
        std::vector<int> marked;
    } cases[] = {
        {"rows passed over count as done", ".T.S.TF.", "0",
         {"申请 0/4", "申请 2/4", "申请 3/4", "(none)"}, {1, 5, 6, -1}},
        {"a wait counts down to the next row, with no row marked", "TT", "1500",
         {"申请 0/2", "申请 1/2，下一个 2 秒后", "申请 1/2，下一个 1 秒后", "申请 1/2", "(none)"}, {0, -1, 1, -1}},
        {"nothing to apply for shows no bar", ".S.", "0", {"(none)"}, {-1}},
    };
    sign_in();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        set_rows(c.rows);
        window_.set_text(Control::编辑框_间隔, ascii(c.interval));
        const std::size_t before = window_.progress_history().size();
        const std::size_t marks_before = window_.marked_rows().size();
        apply();
        const auto history = window_.progress_history();
        const auto marks = window_.marked_rows();
        std::vector<std::string> expected;
        for (const auto& text : c.progress) expected.push_back(text);
        EXPECT_EQ(std::vector<std::string>(history.begin() + static_cast<std::ptrdiff_t>(before), history.end()),
                  expected);
        EXPECT_EQ(std::vector<int>(marks.begin() + static_cast<std::ptrdiff_t>(marks_before), marks.end()), c.marked);
        EXPECT_EQ(window_.progress(), std::nullopt);
        EXPECT_EQ(window_.row_in_progress(), -1);
    }
}

// A folder in the file's place makes every append fail. The run still applies for both rows, and
// the tool tips of both totals carry the record's problem.
TEST_F(ApplyRunTest, ARecordThatCannotBeWrittenLetsTheRunGoOnAndSaysSoOnTheTotals) {
    testing::TempFolder folder;
    ApplyRecord record(folder.path());  // a folder in the file's place
    record.load();
    record_ = &record;
    sign_in();
    add_row(1, true);
    add_row(3, true);
    apply();
    EXPECT_EQ(results(), (std::vector<GbkText>{kSucceeded, kSucceeded}));
    EXPECT_EQ(window_.part_text(1), gbk(u8"申请成功：2个"));
    EXPECT_EQ(window_.part_tool_tip(1), record.problem());
    EXPECT_EQ(window_.part_tool_tip(2), record.problem());
    EXPECT_NE(find_text(record.problem(), gbk(u8"申请记录没有保存")), -1);
}

}  // namespace
}  // namespace trialdesk
