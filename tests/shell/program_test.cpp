// The program's core as every window meets it: the window's events reach
// the service, and closing ends every run at once.
#include <chrono>
#include <optional>

#include <gtest/gtest.h>

#include "demo/demo_service.h"
#include "service/fake_window.h"
#include "service/ui_thread.h"
#include "shell/program.h"
#include "support/raw_server.h"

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

}  // namespace
}  // namespace trialdesk
