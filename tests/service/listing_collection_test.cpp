/*
 * Tests for run_collection, run on a worker by WorkerRuns while a UiThread applies its window
 * updates from a UiQueue. A run first probes listing page 1 for the page count, then fetches pages
 * 1 to N. Each page's rows are appended numbered on from the rows already present, with the
 * filters and the page limit read from the controls. At the end the run resets the collect button
 * caption, the status part, the progress bar and, in some cases, the title column width.
 * CollectionTest uses the demo service, whose before_answer hook passes each target through a
 * RequestGate so that a test can hold a request to stop the run or change settings mid-run.
 * RawListTest instead answers each request from a handler the test supplies.
 */
#include <atomic>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "demo/demo_service.h"
#include "demo/listing_page.h"
#include "fake_window.h"
#include "support/raw_server.h"
#include "support/request_gate.h"
#include "service/listing_collection.h"
#include "service/worker_runs.h"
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

class CollectionTest : public ::testing::Test {
protected:
    // The hook blocks the server's answer while its target is held. gate_ is declared before
    // demo_, so it exists before the hook can run and outlives the server.
    CollectionTest()
        : demo_({.before_answer = [this](const std::string&, const std::string& target) { gate_.pass(target); }}) {
        EXPECT_TRUE(demo_.start(0));
        endpoints_ = Endpoints::demo(demo_.port());
    }
    // Releasing every held target lets blocked server threads finish before demo_ is destroyed.
    ~CollectionTest() override { gate_.release_all(); }

    static WorkerRuns::Body collect_body(const Endpoints& endpoints) {
        return [endpoints](RunContext& run) { run_collection(run, endpoints); };
    }

    // One whole collection with the window as it stands.
    void collect() {
        // join returns once the run has ended; the run's window updates go through queue_ to ui_,
        // which applies them to window_.
        WorkerRuns runs(queue_);
        runs.start(collect_body(endpoints_));
        runs.join();
    }

    std::string suffix() const { return ".trialdesk.localhost:" + std::to_string(demo_.port()); }

    std::string list_request(int page, const std::string& query) const {
        return "list" + suffix() + " /list-" + std::to_string(page) + ".html?" + query;
    }

    // The rows the demo's catalogue should give, numbered on from `first`.
    std::vector<TextList> expected_rows(const demo::ListingKey& key, int pages, int first = 1) const {
        std::vector<TextList> rows;
        for (int page = 1; page <= pages; ++page) {
            for (const auto& trial : demo::page_trials(key, page, {})) {
                const GbkText address = ascii(demo::trial_address(trial, suffix()));
                const GbkText id = address.empty() ? GbkText() : ascii(std::to_string(trial.id));
                rows.push_back({ascii(std::to_string(first++)), utf8_to_gbk(trial.title), ascii(trial.copies),
                                remove_spaces(replace_text(utf8_to_gbk(trial.applicants), ascii("\r\n"))),
                                utf8_to_gbk(trial.shipping), id, address, GbkText()});
            }
        }
        return rows;
    }

    testing::RequestGate gate_;
    demo::DemoService demo_;
    Endpoints endpoints_;
    FakeWindow window_;
    UiQueue queue_;
    // ui_ is declared after queue_ and window_ because it is built from both.
    UiThread ui_{queue_, window_};
};

// kDefaultKey is the demo catalogue key that matches kDefaultQuery, the query the untouched form
// produces.
const demo::ListingKey kDefaultKey{"1", "0", "0", "0", "desc"};
const std::string kDefaultQuery = "type=1&posfree=0&try_order=0&cate=0&sort=desc&keyword=";

// Six requests: the probe of page 1, then pages 1 to 5, so page 1 is fetched twice. Five pages of
// 20 rows give 100. With more than one page the title column narrows to 189, and the button
// caption and status part 0 are reset when the run ends.
TEST_F(CollectionTest, ProbeThenEveryPageIntoNumberedRows) {
    window_.set_text(Control::按钮_采集, gbk(u8"停止采集"));
    collect();
    const std::vector<std::string> expected_requests = {
        list_request(1, kDefaultQuery), list_request(1, kDefaultQuery), list_request(2, kDefaultQuery),
        list_request(3, kDefaultQuery), list_request(4, kDefaultQuery), list_request(5, kDefaultQuery)};
    EXPECT_EQ(demo_.requests(), expected_requests);
    const auto rows = window_.rows();
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows, expected_rows(kDefaultKey, 5));
    EXPECT_EQ(window_.column_width(kColumnTitle), 189);
    EXPECT_EQ(window_.text(Control::按钮_采集), gbk(u8"开始采集"));
    EXPECT_EQ(window_.part_text(0), gbk(u8"工作状态：商品采集完成..."));
}

// The 数码家电 listing has three pages, so 60 rows follow the five old ones, numbered 6 to 65.
TEST_F(CollectionTest, NumberingGoesOnFromExistingRows) {
    for (int i = 0; i < 5; ++i) window_.append_row({ascii("old")});
    window_.set_checked(Control::单选框_数码家电, true);  // a listing of three pages
    collect();
    const auto rows = window_.rows();
    ASSERT_EQ(rows.size(), 5u + 60u);
    EXPECT_EQ(rows[5][kColumnNumber], ascii("6"));
    EXPECT_EQ(rows.back()[kColumnNumber], ascii("65"));
}

// With a single-page listing only the probe and page 1 are sent. The title column keeps 206 even
// at 50 rows, unlike the multi-page case in TitleColumnNarrowsWithThe23rdRow.
TEST_F(CollectionTest, SinglePageListingLeavesTheTitleColumnAlone) {
    for (int i = 0; i < 30; ++i) window_.append_row({ascii("old")});
    window_.set_checked(Control::单选框_时尚配饰, true);  // one page, so no page count shown
    collect();
    const std::string query = "type=1&posfree=0&try_order=0&cate=4&sort=desc&keyword=";
    EXPECT_EQ(demo_.requests(), (std::vector<std::string>{list_request(1, query), list_request(1, query)}));
    EXPECT_EQ(window_.row_count(), 50);
    EXPECT_EQ(window_.column_width(kColumnTitle), 206);
    EXPECT_EQ(window_.part_text(0), gbk(u8"工作状态：商品采集完成..."));
}

TEST_F(CollectionTest, UserResizedTitleColumnIsLeftAlone) {
    window_.set_column_width(kColumnTitle, 250);
    collect();
    EXPECT_EQ(window_.column_width(kColumnTitle), 250);
}

// The limit counts only while its box is checked. "0", "-4" and "abc" still fetch one page, and a
// limit above the listing's five pages stops at five. Each run sends the probe plus one request
// per page, and each page gives 20 rows.
TEST_F(CollectionTest, PageLimit) {
    const struct {
        bool on;
        const char* limit;
        int pages;
    } cases[] = {{true, "2", 2}, {true, "0", 1}, {true, "-4", 1}, {true, "abc", 1},
                 {true, "5", 5}, {true, "99", 5}, {false, "2", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        window_.delete_all_rows();
        window_.set_checked(Control::选择框_采集页数, c.on);
        window_.set_text(Control::编辑框_页数, ascii(c.limit));
        const std::size_t before = demo_.requests().size();
        collect();
        EXPECT_EQ(demo_.requests().size() - before, 1u + static_cast<std::size_t>(c.pages));
        EXPECT_EQ(window_.row_count(), 20 * c.pages);
        EXPECT_EQ(window_.text(Control::按钮_采集), gbk(u8"开始采集"));
    }
}

// Copies must be strictly above their limit and applicants strictly below theirs. The limits come
// from rows 3 and 8, so the rows equal to a limit are dropped. Text without digits counts as 0, so
// copies must exceed 0 and applicants must fall below 0. EXPECT_LT makes sure each case drops at
// least one row.
TEST_F(CollectionTest, FiltersAtTheirLimits) {
    const auto all = expected_rows(kDefaultKey, 5);
    const GbkText copies_limit = all[3][kColumnCopies];
    const GbkText applicants_limit = all[8][kColumnApplicants];
    const struct {
        const char* intent;
        bool copies_on, applicants_on;
        GbkText copies, applicants;
    } cases[] = {
        {"copies must exceed the limit", true, false, copies_limit, ascii("1000")},
        {"applicants must stay below the limit", false, true, ascii("100"), applicants_limit},
        {"both", true, true, copies_limit, applicants_limit},
        {"limit text without digits counts as 0", true, true, ascii("x"), ascii("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        window_.delete_all_rows();
        window_.set_checked(Control::选择框_份数过滤, c.copies_on);
        window_.set_checked(Control::选择框_人数过滤, c.applicants_on);
        window_.set_text(Control::编辑框_份数, c.copies);
        window_.set_text(Control::编辑框_人数, c.applicants);
        collect();
        std::vector<GbkText> expected_ids;
        for (const auto& row : all) {
            if (c.copies_on && !(text_to_int(row[kColumnCopies]) > text_to_int(c.copies))) continue;
            if (c.applicants_on && !(text_to_int(row[kColumnApplicants]) < text_to_int(c.applicants))) continue;
            expected_ids.push_back(row[kColumnTitle]);
        }
        std::vector<GbkText> ids;
        for (const auto& row : window_.rows()) ids.push_back(row[kColumnTitle]);
        EXPECT_EQ(ids, expected_ids);
        EXPECT_LT(ids.size(), all.size());
    }
}

// Page 2's request is held, so page 1's rows are already in. After the stop, the released page 2
// is fetched (the third request) but its rows are not appended, and the status set by the click is
// not overwritten.
TEST_F(CollectionTest, StopDuringARequestAppendsNothingMore) {
    gate_.hold("/list-2.html");
    std::optional<WorkerRuns> runs(std::in_place, queue_);
    window_.set_text(Control::按钮_采集, gbk(u8"停止采集"));
    runs->start(collect_body(endpoints_));
    gate_.wait_until_held("/list-2.html");
    // The stop click: caption and status first, then the stop request.
    window_.set_text(Control::按钮_采集, gbk(u8"开始采集"));
    window_.set_part_text(0, gbk(u8"工作状态：商品采集完成..."));
    runs->request_stop();
    gate_.release("/list-2.html");
    runs->join();
    EXPECT_EQ(window_.row_count(), 20);  // page 1 only
    EXPECT_EQ(demo_.requests().size(), 3u);
    EXPECT_EQ(window_.part_text(0), gbk(u8"工作状态：商品采集完成..."));
}

// The second start waits for the first run to end: nothing new is sent while page 2 is held. Once
// it is released, the new run sends its own six requests, and its rows are numbered from 21. Row
// 20 repeats row 0's title because both come from page 1.
TEST_F(CollectionTest, StopThenStartWaitsForTheOldRunToEnd) {
    gate_.hold("/list-2.html");
    std::optional<WorkerRuns> runs(std::in_place, queue_);
    runs->start(collect_body(endpoints_));
    gate_.wait_until_held("/list-2.html");
    runs->request_stop();
    runs->start(collect_body(endpoints_));
    // While the old run's request is held, the new run sends nothing.
    EXPECT_EQ(demo_.requests().size(), 3u);
    gate_.release("/list-2.html");
    runs->join();
    const auto requests = demo_.requests();
    ASSERT_EQ(requests.size(), 3u + 6u);
    EXPECT_EQ(requests[3], list_request(1, kDefaultQuery));  // the new run's probe, after the old page 2
    const auto rows = window_.rows();
    ASSERT_EQ(rows.size(), 20u + 100u);  // old page 1, then the whole new run
    EXPECT_EQ(rows[20][kColumnNumber], ascii("21"));
    EXPECT_EQ(rows[20][kColumnTitle], rows[0][kColumnTitle]);
}

// ".html" catches the probe, the first request. A stop during the probe sends no page requests and
// appends no rows.
TEST_F(CollectionTest, StopDuringTheProbeSendsNothingMore) {
    gate_.hold(".html");
    WorkerRuns runs(queue_);
    runs.start(collect_body(endpoints_));
    gate_.wait_until_held(".html");
    runs.request_stop();
    gate_.release(".html");
    runs.join();
    EXPECT_EQ(demo_.requests(), std::vector<std::string>{list_request(1, kDefaultQuery)});
    EXPECT_EQ(window_.row_count(), 0);
}

// The page limit of 1 adds 20 rows to a listing of more pages. At 22 rows the width stays 206; the
// 23rd row narrows it to 189.
TEST_F(CollectionTest, TitleColumnNarrowsWithThe23rdRow) {
    // Page 1 of the listing only, behind rows already there.
    window_.set_checked(Control::选择框_采集页数, true);
    window_.set_text(Control::编辑框_页数, ascii("1"));
    const struct {
        int rows_before;
        int width;
    } cases[] = {{2, 206}, {3, 189}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows_before + 20);
        window_.delete_all_rows();
        window_.set_column_width(kColumnTitle, 206);
        for (int i = 0; i < c.rows_before; ++i) window_.append_row({ascii("old")});
        collect();
        EXPECT_EQ(window_.row_count(), c.rows_before + 20);
        EXPECT_EQ(window_.column_width(kColumnTitle), c.width);
    }
}

// Settings changed while page 2 is held apply from page 2 on. Rows 20 to 39 pass the new copies
// filter, page 1's rows are kept unfiltered, and the new limit of 2 ends the run after page 2. The
// limit is taken from row 23, so that row at least is dropped.
TEST_F(CollectionTest, SettingsChangedDuringARunApplyFromThePageAfter) {
    const auto all = expected_rows(kDefaultKey, 5);
    const GbkText copies_limit = all[23][kColumnCopies];
    gate_.hold("/list-2.html");
    WorkerRuns runs(queue_);
    runs.start(collect_body(endpoints_));
    gate_.wait_until_held("/list-2.html");  // page 1's rows are in, its page limit read
    window_.set_checked(Control::选择框_份数过滤, true);
    window_.set_text(Control::编辑框_份数, copies_limit);
    window_.set_checked(Control::选择框_采集页数, true);
    window_.set_text(Control::编辑框_页数, ascii("2"));
    gate_.release("/list-2.html");
    runs.join();

    std::vector<GbkText> expected_titles;
    for (std::size_t i = 0; i < 40; ++i) {
        if (i >= 20 && !(text_to_int(all[i][kColumnCopies]) > text_to_int(copies_limit))) continue;
        expected_titles.push_back(all[i][kColumnTitle]);
    }
    std::vector<GbkText> titles;
    for (const auto& row : window_.rows()) titles.push_back(row[kColumnTitle]);
    EXPECT_EQ(titles, expected_titles);
    EXPECT_LT(titles.size(), 40u);
    EXPECT_EQ(demo_.requests().size(), 3u);  // the probe, pages 1 and 2
    EXPECT_EQ(window_.text(Control::按钮_采集), gbk(u8"开始采集"));
}

// A window that goes away while it takes the first rows: its queue closes
// from then on, as when the program's window is destroyed.
class ClosingWindow final : public FakeWindow {
public:
    explicit ClosingWindow(UiQueue& queue) : queue_(queue) {}
    // Closing the queue after the first append makes every later hand-off from the run be dropped.
    void append_row(const TextList& cells) override {
        FakeWindow::append_row(cells);
        queue_.close();
    }

private:
    UiQueue& queue_;
};

// This test uses its own queue and window, not the fixture's. Page 1's rows arrive in one
// hand-off, so all 20 land even though the first append closes the queue. The next hand-off, which
// would read the page limit, is dropped and ends the run.
TEST_F(CollectionTest, HandOffDroppedByAClosedQueueEndsTheRun) {
    UiQueue queue;
    ClosingWindow window(queue);
    UiThread ui(queue, window);
    WorkerRuns runs(queue);
    runs.start(collect_body(endpoints_));
    runs.join();
    // The page limit after page 1 was never read: no page 2 request.
    EXPECT_EQ(demo_.requests(),
              (std::vector<std::string>{list_request(1, kDefaultQuery), list_request(1, kDefaultQuery)}));
    EXPECT_EQ(window.row_count(), 20);
}

// Binding a port and then stopping the service leaves a port that refuses connections. The run
// appends nothing, resets the button caption, and writes the failure with its reason into status
// part 0.
TEST_F(CollectionTest, UnreachableListHostGivesNoRowsAndSaysTheCollectionFailed) {
    Endpoints nowhere = endpoints_;
    demo::DemoService closed;  // bound and stopped: nothing listens on its port any more
    ASSERT_TRUE(closed.start(0));
    nowhere.list_host = ascii("list.trialdesk.localhost:" + std::to_string(closed.port()));
    closed.stop();
    {
        WorkerRuns runs(queue_);
        runs.start(collect_body(nowhere));
        runs.join();
    }
    EXPECT_EQ(window_.row_count(), 0);
    EXPECT_EQ(window_.text(Control::按钮_采集), gbk(u8"开始采集"));
    EXPECT_EQ(window_.part_text(0), gbk(u8"工作状态：采集失败，连接被拒绝"));
}

// Collection against a server that answers each listing request as the
// test decides.
class RawListTest : public ::testing::Test {
protected:
    using Pages = std::function<RawReply(const std::string& request)>;

    void collect_from(const Pages& pages) {
        // One server per call, living only inside collect_from; its request log is copied out
        // before it is destroyed. The handler reads port_ through suffix on the server's thread,
        // hence port_ is atomic.
        RawServer server{[&](std::size_t, const std::string& request) { return pages(request); }};
        port_ = server.port();
        WorkerRuns runs(queue_);
        runs.start([endpoints = Endpoints::demo(server.port())](RunContext& run) { run_collection(run, endpoints); });
        runs.join();
        requests_ = server.requests();
    }

    std::string suffix() const { return ".trialdesk.localhost:" + std::to_string(port_); }

    static RawReply page(const std::string& html) {
        return RawReply{http_response("200 OK", "Content-Type: text/html; charset=utf-8\r\n", html)};
    }

    std::atomic<std::uint16_t> port_ = 0;  // read by the server's thread
    std::vector<std::string> requests_;
    FakeWindow window_;
    UiQueue queue_;
    UiThread ui_{queue_, window_};
};

// Three items on each of three pages. Page 2's connection is dropped, yet page 3 is still
// requested, giving four requests in all. The rows of pages 1 and 3 are numbered 1 to 6, and the
// status reports completion, not failure.
TEST_F(RawListTest, FailedPageInTheMiddleGivesNoRowsAndTheRunGoesOn) {
    const demo::CatalogueShape shape{.items_per_page = 3, .pages = 3};
    collect_from([&](const std::string& request) {
        if (request.starts_with("GET /list-2.html")) return RawReply{.drop = true};
        const int number = request.starts_with("GET /list-3.html") ? 3 : 1;
        return page(demo::listing_page_html(kDefaultKey, number, shape, suffix()));
    });
    ASSERT_EQ(requests_.size(), 4u);
    EXPECT_TRUE(requests_[3].starts_with("GET /list-3.html?"));
    std::vector<GbkText> titles;
    for (const auto& row : window_.rows()) titles.push_back(row[kColumnTitle]);
    std::vector<GbkText> expected;
    for (int number : {1, 3}) {
        for (const auto& trial : demo::page_trials(kDefaultKey, number, shape)) expected.push_back(utf8_to_gbk(trial.title));
    }
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(window_.rows().back()[kColumnNumber], ascii("6"));
    EXPECT_EQ(window_.part_text(0), gbk(u8"工作状态：商品采集完成..."));
}

// Characters in the title that have no GBK form each come out as one "?", while the other
// characters keep their place.
TEST_F(RawListTest, IgnorableCharactersWithoutAGbkFormShowAsQuestionMarks) {
    collect_from([&](const std::string&) {
        return page("<dd class=\"item\"><a href=\"http://vip" + suffix() +
                    "/7.html\" title=\"\xEF\xBB\xBF\xE8\xAF\x95\xE2\x80\x8B\xE7\x94\xA8\xC2\xAD!\">x</a>"
                    "<strong class=\"fc-red\">5</strong></dd>");
    });
    ASSERT_EQ(window_.row_count(), 1);
    EXPECT_EQ(window_.cell_text(0, kColumnTitle), gbk(u8"?试?用?!"));
}

// The title's named and numeric character references are decoded. The trial id and address are cut
// from the href.
TEST_F(RawListTest, TitlesShowTheirCharacterReferencesDecoded) {
    collect_from([&](const std::string&) {
        return page("<dd class=\"item\"><a href=\"http://vip" + suffix() +
                    "/7.html\" title=\"A&amp;B &lt;&#x65B0;款&gt; &quot;&#20445;温杯&quot;\">x</a>"
                    "<strong class=\"fc-red\">5</strong></dd>");
    });
    ASSERT_EQ(window_.row_count(), 1);
    EXPECT_EQ(window_.cell_text(0, kColumnTitle), gbk(u8"A&B <新款> \"保温杯\""));
    EXPECT_EQ(window_.cell_text(0, kColumnTrialId), ascii("7"));
    EXPECT_EQ(window_.cell_text(0, kColumnAddress), ascii("http://vip" + suffix() + "/7.html"));
}

// Only rows whose trial this account applied for with success get applied_before_text in the
// result column. The unaccepted entry and another account's entry leave their rows unmarked. The
// summary counts every appended row and reports no failure.
TEST_F(CollectionTest, RowsThisAccountAppliedForWithSuccessBeforeReadAppliedBefore) {
    ApplyRecord record;
    const auto add = [&](const char* account, int id, bool accepted) {
        record.append({.time = "2024-05-01 14:03:22", .account = account, .trial_id = std::to_string(id),
                       .accepted = accepted});
    };
    add("demo", 1'000'001, true);
    add("demo", 1'000'003, true);
    add("demo", 1'000'002, false);  // applied for without success
    add("other", 1'000'004, true);  // by another account
    record.set_account(ascii("demo"));
    window_.set_text(Control::按钮_采集, gbk(u8"停止采集"));
    WorkerRuns runs(queue_);
    std::optional<CollectSummary> summary;
    runs.start([&](RunContext& run) { summary = run_collection(run, endpoints_, &record); });
    runs.join();

    std::vector<TextList> expected = expected_rows(kDefaultKey, 5);
    for (TextList& row : expected)
        if (row[kColumnTrialId] == ascii("1000001") || row[kColumnTrialId] == ascii("1000003"))
            row[kColumnResult] = applied_before_text();
    EXPECT_EQ(window_.rows(), expected);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->rows, 100);
    EXPECT_FALSE(summary->failed);
}

// The progress history starts with "采集中" and then counts pages as "k/N", where N is the number of
// pages the run will fetch: the page count, or the limit when it is checked and lower. It ends
// with "(none)". Only the entries added by each run are compared.
TEST_F(CollectionTest, TheProgressBarShowsThePagesDoneOfThoseTheRunFetches) {
    const struct {
        const char* intent;
        bool limited;
        const char* limit;
        std::vector<std::string> progress;
    } cases[] = {
        {"every page", false, "10",
         {"采集中", "采集 1/5 页", "采集 2/5 页", "采集 3/5 页", "采集 4/5 页", "采集 5/5 页", "(none)"}},
        {"a page limit below the page count", true, "2", {"采集中", "采集 1/2 页", "采集 2/2 页", "(none)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        window_.set_checked(Control::选择框_采集页数, c.limited);
        window_.set_text(Control::编辑框_页数, ascii(c.limit));
        const std::size_t before = window_.progress_history().size();
        collect();
        const auto history = window_.progress_history();
        EXPECT_EQ(std::vector<std::string>(history.begin() + static_cast<std::ptrdiff_t>(before), history.end()),
                  c.progress);
    }
}

}  // namespace
}  // namespace trialdesk
