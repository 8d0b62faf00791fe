#include <string>

#include <gtest/gtest.h>

#include "demo/demo_service.h"
#include "fake_window.h"
#include "service/listing_collection.h"
#include "service/login.h"
#include "service/worker_runs.h"
#include "support/raw_server.h"
#include "ui_thread.h"

namespace trialdesk {
namespace {

using test_support::http_response;
using test_support::RawReply;
using test_support::RawServer;
using testing::FakeWindow;
using testing::UiThread;

// A port on 127.0.0.1 that nothing listens on any more.
int refused_port() {
    const RawServer gone{RawReply{}};
    return gone.port();
}

GbkText refused_note(const GbkText& host) {
    return gbk(u8"网络错误：连接被拒绝（") + host + gbk(u8"）");
}

// The status texts stay those of the form; only the tool tips say that the
// network failed, and why.
class NetworkFailureTest : public ::testing::Test {
protected:
    void collect(const Endpoints& endpoints) {
        WorkerRuns runs(queue_);
        runs.start([endpoints](RunContext& run) { run_collection(run, endpoints); });
        runs.join();
    }

    FakeWindow window_;
    SessionCookieJar jar_;
    UiQueue queue_;
    UiThread ui_{queue_, window_};
};

TEST_F(NetworkFailureTest, SignInToNoServerSaysSoInTheToolTipOnly) {
    const Endpoints nowhere = Endpoints::demo(refused_port());
    on_login_clicked(window_, nowhere, jar_);
    EXPECT_EQ(window_.text(Control::标签_登陆状态), gbk(u8"状态：登陆失败"));
    EXPECT_EQ(window_.tool_tip(Control::标签_登陆状态), refused_note(nowhere.login_host));

    // A server that answers "wrong password" is no network failure.
    demo::DemoService demo;
    ASSERT_TRUE(demo.start(0));
    window_.set_text(Control::编辑框_用户名, ascii("demo"));
    window_.set_text(Control::编辑框_密码, ascii("nope"));
    on_login_clicked(window_, Endpoints::demo(demo.port()), jar_);
    EXPECT_EQ(window_.text(Control::标签_登陆状态), gbk(u8"状态：密码错误"));
    EXPECT_EQ(window_.tool_tip(Control::标签_登陆状态), GbkText());
}

TEST_F(NetworkFailureTest, CollectionNamesTheFirstFailureAndTheNextStatusTakesItAway) {
    const Endpoints nowhere = Endpoints::demo(refused_port());
    collect(nowhere);
    EXPECT_EQ(window_.part_text(0), gbk(u8"工作状态：商品采集完成..."));
    EXPECT_EQ(window_.part_tool_tip(0), refused_note(nowhere.list_host));
    EXPECT_EQ(window_.row_count(), 0);

    // Page 1 of two arrives, page 2 is cut off: the rows of page 1 stay.
    const RawServer half_way([](std::size_t, const std::string& request) {
        if (request.starts_with("GET /list-2.html")) return RawReply{.drop = true};
        return RawReply{http_response("200 OK", "", "共2页<dd class=\"item\"><a title=\"保温杯\"></dd>")};
    });
    const Endpoints dropping = Endpoints::demo(half_way.port());
    collect(dropping);
    EXPECT_EQ(window_.row_count(), 1);
    EXPECT_EQ(window_.part_text(0), gbk(u8"工作状态：商品采集完成..."));
    EXPECT_EQ(window_.part_tool_tip(0), gbk(u8"网络错误：连接中断（") + dropping.list_host + gbk(u8"）"));

    demo::DemoService demo;
    ASSERT_TRUE(demo.start(0));
    window_.set_checked(Control::单选框_时尚配饰, true);  // one page
    collect(Endpoints::demo(demo.port()));
    EXPECT_EQ(window_.row_count(), 21);
    EXPECT_EQ(window_.part_tool_tip(0), GbkText());
}

}  // namespace
}  // namespace trialdesk
