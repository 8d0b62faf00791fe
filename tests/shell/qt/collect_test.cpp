#include <algorithm>
#include <chrono>
#include <future>

#include <QLabel>
#include <QStatusBar>

#include "shell/qt/list_view.h"
#include "shell/qt/qt_text.h"
#include "shell_fixture.h"
#include "support/raw_server.h"
#include "url_catcher.h"

namespace trialdesk {
namespace {

using testing::ShellTest;
using testing::UrlCatcher;

const GbkText kIdle = gbk(u8"开始采集");
const GbkText kRunning = gbk(u8"停止采集");
const GbkText kFinished = gbk(u8"工作状态：商品采集完成...");

// The default listing of the demo service: five pages of twenty trials.
constexpr int kDefaultRows = 100;

class CollectTest : public ShellTest {
protected:
    CollectTest() { window().set_enabled(Control::按钮_采集, true); }

    GbkText caption() { return window().text(Control::按钮_采集); }
    GbkText status() {
        return to_gbk(widget<QStatusBar>(Control::状态条1)->findChildren<QLabel*>().front()->text());
    }
    int shown_rows() { return window().list_view()->model()->rowCount(); }
    bool wait_for_idle_caption() {
        return wait_until([&] { return caption() == kIdle; });
    }
    bool wait_until_held(const std::string& target, int count = 1) {
        return wait_until([&] { return gate_.held(target) >= count; });
    }
};

TEST_F(CollectTest, RowsArriveLiveAndACollectionThatEndsPutsTheIdleCaptionBack) {
    gate_.hold(list_target(3));
    click(Control::按钮_采集);
    EXPECT_EQ(caption(), kRunning);
    ASSERT_TRUE(wait_until_held(list_target(3)));
    // Pages 1 and 2 are in the view while the run waits for page 3.
    ASSERT_TRUE(wait_until([&] { return shown_rows() == 40; }));
    EXPECT_EQ(window().row_count(), 40);
    EXPECT_EQ(caption(), kRunning);
    EXPECT_EQ(status(), gbk(u8"工作状态：正在采集商品..."));

    gate_.release(list_target(3));
    ASSERT_TRUE(wait_for_idle_caption());
    EXPECT_EQ(status(), kFinished);
    EXPECT_EQ(window().row_count(), kDefaultRows);
    EXPECT_EQ(window().cell_text(kDefaultRows - 1, kColumnNumber), ascii("100"));
    EXPECT_EQ(window().column_width(kColumnTitle), 189);
    ASSERT_TRUE(wait_until([&] { return shown_rows() == kDefaultRows; }));
    EXPECT_EQ(window().list_view()->model()->index(0, kColumnNumber).data().toString(), QStringLiteral("1"));

    // The next click starts a new collection, numbering on.
    click(Control::按钮_采集);
    EXPECT_EQ(caption(), kRunning);
    ASSERT_TRUE(wait_for_idle_caption());
    EXPECT_EQ(window().row_count(), 2 * kDefaultRows);
    EXPECT_EQ(window().cell_text(kDefaultRows, kColumnNumber), ascii("101"));
}

TEST_F(CollectTest, StopShowsTheIdleStateAtOnceAndNoRowArrivesAfterwards) {
    gate_.hold(list_target(2));
    click(Control::按钮_采集);
    ASSERT_TRUE(wait_until_held(list_target(2)));
    EXPECT_EQ(window().row_count(), 20);

    click(Control::按钮_采集);  // page 2 is in flight
    EXPECT_EQ(caption(), kIdle);
    EXPECT_EQ(status(), kFinished);

    // The next run's probe shows when the stopped run has ended: a new run
    // starts its body only after the previous one has returned.
    gate_.hold(list_target(1));
    gate_.release(list_target(2));
    click(Control::按钮_采集);
    ASSERT_TRUE(wait_until_held(list_target(1), 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(window().row_count(), 20);
    EXPECT_EQ(requests_for(list_target(3)), 0u);

    gate_.release(list_target(1));
    ASSERT_TRUE(wait_for_idle_caption());
    EXPECT_EQ(window().row_count(), 20 + kDefaultRows);
}

TEST_F(CollectTest, StopThenStartAtOnceWaitsForTheStoppedRun) {
    gate_.hold(list_target(2));
    click(Control::按钮_采集);
    ASSERT_TRUE(wait_until_held(list_target(2)));
    click(Control::按钮_采集);
    click(Control::按钮_采集);
    EXPECT_EQ(caption(), kRunning);

    gate_.release(list_target(2));
    ASSERT_TRUE(wait_for_idle_caption());
    EXPECT_EQ(status(), kFinished);
    // The new run's first request came after the stopped run's page 2 was
    // answered, and only the new run added rows.
    const auto events = gate_.events();
    const auto release = std::find(events.begin(), events.end(), "release " + list_target(2));
    const auto probes = std::count_if(release, events.end(), [&](const std::string& event) {
        return event.starts_with("arrive " + list_target(1));
    });
    EXPECT_EQ(probes, 2);  // the new run's probe and its page 1
    EXPECT_EQ(window().row_count(), 20 + kDefaultRows);
    EXPECT_EQ(window().cell_text(20, kColumnNumber), ascii("21"));
    EXPECT_EQ(window().cell_text(20, kColumnTitle), window().cell_text(0, kColumnTitle));
}

TEST_F(CollectTest, ClosingWhileARunWaitsOnAStalledPageOpensTheHomePageAndEndsWithoutIt) {
    UrlCatcher browser;
    gate_.hold(list_target(2));
    click(Control::按钮_采集);
    ASSERT_TRUE(wait_until_held(list_target(2)));

    const auto closed_at = std::chrono::steady_clock::now();
    window().close();
    EXPECT_EQ(browser.opened, QStringList{QString::fromStdString(publisher_home_url())});
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(caption(), kRunning);  // closing changes no control

    // The exit clean-up returns once the run has ended, while the server
    // still holds page 2: the request was given up, not waited for (the
    // stall bound alone would end it after 30 s). The program is over
    // within a second of the close; it takes milliseconds.
    app_.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - closed_at, std::chrono::seconds(1));
    EXPECT_EQ(requests_for(list_target(3)), 0u);
    EXPECT_EQ(browser.opened.size(), 1);
}

TEST_F(CollectTest, ClosingAbandonsARequestThatNeverEndsAndTheNextWindowCollectsAgain) {
    using namespace std::chrono_literals;
    // A list host whose first page takes a minute, a byte every 20 ms: never
    // slow enough to count as stalled, and well within a worker's limit.
    test_support::RawServer trickling{test_support::RawReply{
        .bytes = test_support::http_response("200 OK", "", std::string(3000, ' ')), .trickle = 20ms}};
    app_.emplace(Endpoints::demo(trickling.port()));
    window().set_enabled(Control::按钮_采集, true);
    UrlCatcher browser;
    click(Control::按钮_采集);
    ASSERT_TRUE(wait_until([&] { return !trickling.requests().empty(); }));

    window().close();
    app_.reset();  // returns once the run has ended, which the request no longer holds up
    EXPECT_TRUE(trickling.wait_for_hang_up());
    EXPECT_EQ(browser.opened.size(), 1);

    // The closing was this window's: the next one's requests go out again.
    app_.emplace(Endpoints::demo(demo_.port()));
    window().set_enabled(Control::按钮_采集, true);
    click(Control::按钮_采集);
    ASSERT_TRUE(wait_for_idle_caption());
    EXPECT_EQ(window().row_count(), kDefaultRows);
}

TEST_F(CollectTest, TeardownStopsARunBeforeItDropsItsHandOff) {
    // A hand-off that the UI thread never gets to (no events run here) is
    // waiting when the program ends: the run learns that it was stopped,
    // never that its window operation was merely dropped.
    std::promise<bool> stopped_at_the_drop;
    app_->collect_runs().start([&](RunContext& run) {
        const bool carried_out = run.on_ui_thread([](WindowOps&) {}).has_value();
        stopped_at_the_drop.set_value(!carried_out && run.stop_requested());
    });
    ASSERT_TRUE(app_->queue().wait_for_work(std::chrono::seconds(10)));
    app_.reset();
    EXPECT_TRUE(stopped_at_the_drop.get_future().get());
}

TEST_F(CollectTest, ClosingWithNoRunOpensTheHomePageOnce) {
    UrlCatcher browser;
    window().close();
    window().close();
    EXPECT_EQ(browser.opened, QStringList{QString::fromStdString(publisher_home_url())});
    app_.reset();
    EXPECT_TRUE(demo_.requests().empty());
}

}  // namespace
}  // namespace trialdesk
