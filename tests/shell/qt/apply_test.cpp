#include <thread>

#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

#include "shell/qt/list_view.h"
#include "shell/qt/listing_model.h"
#include "shell/qt/qt_text.h"
#include "shell_fixture.h"

namespace trialdesk {
namespace {

using testing::ShellTest;

const GbkText kApplyIdle = gbk(u8"开始申请");
const GbkText kApplyRunning = gbk(u8"停止申请");
const GbkText kCollectIdle = gbk(u8"开始采集");

class ApplyTest : public ShellTest {
protected:
    ApplyTest() { window().set_text(Control::编辑框_间隔, ascii("0")); }

    GbkText status(int part) {
        return to_gbk(widget<QStatusBar>(Control::状态条1)->findChildren<QLabel*>().at(part)->text());
    }
    GbkText apply_caption() { return window().text(Control::按钮_开始申请); }

    void sign_in() {
        widget<QLineEdit>(Control::编辑框_用户名)->setText(QStringLiteral("demo"));
        widget<QLineEdit>(Control::编辑框_密码)->setText(QStringLiteral("demo123"));
        click(Control::按钮_登陆);
        ASSERT_EQ(window().text(Control::标签_登陆状态), gbk(u8"状态：登陆成功"));
    }
    // Collects the listing of the category radio button `category`.
    void collect(Control category = Control::单选框_全部商品) {
        click(category);
        click(Control::按钮_采集);
        ASSERT_TRUE(wait_until([&] { return window().text(Control::按钮_采集) == kCollectIdle; }));
    }
    bool wait_for_apply_end() {
        return wait_until([&] { return apply_caption() == kApplyIdle; });
    }
    std::size_t apply_posts() const { return requests_for("/detail/apply/"); }
};

TEST_F(ApplyTest, SignInCollectTickApplyAndCountOnAfterClearing) {
    sign_in();
    collect();
    ASSERT_EQ(window().row_count(), 100);
    for (int row : {1, 3, 5}) window().set_check_state(row, 1);  // trial 6 (row 5) is closed
    const std::size_t before = demo_.requests().size();

    click(Control::按钮_开始申请);
    EXPECT_EQ(apply_caption(), kApplyRunning);
    ASSERT_TRUE(wait_for_apply_end());
    EXPECT_EQ(demo_.requests().size() - before, 6u);
    EXPECT_EQ(status(0), gbk(u8"工作状态：申请完毕"));
    EXPECT_EQ(status(1), gbk(u8"申请成功：2个"));
    EXPECT_EQ(status(2), gbk(u8"申请失败：1个"));
    for (const auto& [row, result] : {std::pair{0, u8""}, {1, u8"申请成功"}, {3, u8"申请成功"}, {5, u8"申请失败"}}) {
        EXPECT_EQ(window().cell_text(row, kColumnResult), gbk(result)) << row;
        EXPECT_EQ(window().list_view()->model()->index(row, kColumnResult).data().toString(), to_qstring(result));
    }

    // Clearing the list keeps the totals; the next run counts on.
    click(Control::按钮_清空列表);
    EXPECT_EQ(status(1), gbk(u8"申请成功：2个"));
    collect(Control::单选框_精品男装);
    window().set_check_state(0, 1);
    click(Control::按钮_开始申请);
    ASSERT_TRUE(wait_for_apply_end());
    EXPECT_EQ(status(1), gbk(u8"申请成功：3个"));
    EXPECT_EQ(status(2), gbk(u8"申请失败：1个"));
    EXPECT_EQ(app_->totals().succeeded, 3);
}

TEST_F(ApplyTest, AStopShowsTheIdleStateAtOnceAndTheRowKeepsItsText) {
    sign_in();
    collect();
    window().set_check_state(0, 1);
    window().set_cell_text(0, kColumnResult, ascii("old"));
    gate_.hold("/1000000.html");
    click(Control::按钮_开始申请);
    ASSERT_TRUE(wait_until([&] { return gate_.held("/1000000.html") == 1; }));
    EXPECT_EQ(status(0), gbk(u8"工作状态：正在自动申请中..."));

    click(Control::按钮_开始申请);
    EXPECT_EQ(apply_caption(), kApplyIdle);
    EXPECT_EQ(status(0), gbk(u8"工作状态：申请完毕"));
    gate_.release("/1000000.html");
    app_->apply_runs().join();  // the stopped run has no hand-off left to wait for
    QCoreApplication::processEvents();
    EXPECT_EQ(apply_posts(), 0u);
    EXPECT_EQ(window().cell_text(0, kColumnResult), ascii("old"));
    EXPECT_EQ(status(1), gbk(u8"申请成功：0个"));
}

TEST_F(ApplyTest, ASignInDuringARunWaitsForTheRequestInFlightOnly) {
    sign_in();
    collect();
    window().set_check_state(0, 1);
    window().set_check_state(1, 1);
    gate_.hold("/detail/apply/");
    click(Control::按钮_开始申请);
    ASSERT_TRUE(wait_until([&] { return gate_.held("/detail/apply/") == 1; }));

    // The run holds the jar while its apply request is in flight; the
    // sign-in on the UI thread waits for it, then goes out.
    std::thread releaser([&] {
        // Only makes it likely that the sign-in waits before the release;
        // the order of the requests shows what happened either way.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        gate_.release("/detail/apply/");
    });
    click(Control::按钮_登陆);
    releaser.join();
    EXPECT_EQ(window().text(Control::标签_登陆状态), gbk(u8"状态：登陆成功"));
    ASSERT_TRUE(wait_for_apply_end());
    EXPECT_EQ(status(1), gbk(u8"申请成功：2个"));

    // The second sign-in went out after the apply request was answered.
    const auto events = gate_.events();
    std::ptrdiff_t release = -1, second_sign_in = -1;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i] == "release /detail/apply/") release = static_cast<std::ptrdiff_t>(i);
        if (events[i].starts_with("arrive /check/")) second_sign_in = static_cast<std::ptrdiff_t>(i);
    }
    EXPECT_GE(release, 0);
    EXPECT_GT(second_sign_in, release);
}

TEST_F(ApplyTest, ASignInWhileAnApplyRequestOutlastsItsLimitIsNotSentAndSaysWhy) {
    // The window's requests wait two seconds at most, the jar's guard
    // included; the run's, ten (a sign-in that waited for the run's
    // request would go out after those, rather than hang the test).
    app_.reset();
    Endpoints endpoints = Endpoints::demo(demo_.port());
    endpoints.ui_time_limit = std::chrono::seconds(2);
    endpoints.worker_time_limit = std::chrono::seconds(10);
    app_.emplace(endpoints);
    window().set_text(Control::编辑框_间隔, ascii("0"));
    sign_in();
    collect();
    window().set_check_state(0, 1);
    gate_.hold("/detail/apply/");
    click(Control::按钮_开始申请);
    ASSERT_TRUE(wait_until([&] { return gate_.held("/detail/apply/") == 1; }));

    // The run's apply request holds the jar for longer than the sign-in may
    // wait: the sign-in gives up at its own limit and sends nothing.
    const std::size_t sign_ins = requests_for("/check/");
    click(Control::按钮_登陆);
    EXPECT_EQ(window().text(Control::标签_登陆状态), gbk(u8"状态：申请未完"));
    EXPECT_EQ(window().control(Control::标签_登陆状态)->toolTip(),
              to_qstring(u8"申请请求尚未结束，本次登陆没有发送，请稍后再试。"));
    EXPECT_EQ(requests_for("/check/"), sign_ins);
    EXPECT_TRUE(window().control(Control::按钮_采集)->isEnabled());
    EXPECT_EQ(apply_caption(), kApplyRunning);

    // Once the apply request has ended, a sign-in goes out as ever.
    gate_.release("/detail/apply/");
    ASSERT_TRUE(wait_for_apply_end());
    EXPECT_EQ(status(1), gbk(u8"申请成功：1个"));
    click(Control::按钮_登陆);
    EXPECT_EQ(window().text(Control::标签_登陆状态), gbk(u8"状态：登陆成功"));
    EXPECT_EQ(window().control(Control::标签_登陆状态)->toolTip(), QString());
    EXPECT_EQ(requests_for("/check/"), sign_ins + 1);
}

TEST_F(ApplyTest, CollectionAndApplyRunTogetherEachWithItsOwnCaption) {
    sign_in();
    collect(Control::单选框_精品男装);  // three pages, 60 rows
    for (int row = 0; row < 3; ++row) window().set_check_state(row, 1);

    gate_.hold(list_target(2));
    gate_.hold("/detail/apply/");
    click(Control::单选框_全部商品);
    click(Control::按钮_采集);
    ASSERT_TRUE(wait_until([&] { return gate_.held(list_target(2)) == 1; }));
    click(Control::按钮_开始申请);  // over the 80 rows there are now
    ASSERT_TRUE(wait_until([&] { return gate_.held("/detail/apply/") == 1; }));
    EXPECT_EQ(window().text(Control::按钮_采集), gbk(u8"停止采集"));
    EXPECT_EQ(apply_caption(), kApplyRunning);

    // The collection goes on and ends while the apply run waits.
    gate_.release(list_target(2));
    ASSERT_TRUE(wait_until([&] { return window().text(Control::按钮_采集) == kCollectIdle; }));
    EXPECT_EQ(window().row_count(), 160);
    EXPECT_EQ(apply_caption(), kApplyRunning);
    window().set_check_state(150, 1);  // appended during the run: not visited

    gate_.release("/detail/apply/");
    ASSERT_TRUE(wait_for_apply_end());
    EXPECT_EQ(apply_posts(), 3u);
    EXPECT_EQ(window().cell_text(150, kColumnResult), GbkText());
    EXPECT_EQ(status(1), gbk(u8"申请成功：3个"));
}

}  // namespace
}  // namespace trialdesk
