#include <chrono>
#include <future>
#include <string>
#include <thread>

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

TEST_F(NetworkFailureTest, ASignInThatGotNoAnswerSaysSoAndAnAnswerKeepsItsCaption) {
    using namespace std::chrono_literals;
    demo::DemoService demo;
    ASSERT_TRUE(demo.start(0));
    RawServer silent{RawReply{.bytes = http_response("200 OK", "", "{\"success\":true}"), .stall_at = 0}};
    RawServer huge{RawReply{http_response("200 OK", "", std::string(kMaxBodyBytes, ' ') + "{\"success\":true}")}};
    const auto endpoints_at = [](int port, std::chrono::milliseconds limit = 300ms) {
        Endpoints endpoints = Endpoints::demo(port);
        endpoints.ui_time_limit = limit;
        return endpoints;
    };
    const Endpoints nowhere = endpoints_at(refused_port());
    const Endpoints never = endpoints_at(silent.port());
    const Endpoints too_much = endpoints_at(huge.port(), kUiThreadTimeLimit);
    const Endpoints service = endpoints_at(demo.port(), kUiThreadTimeLimit);
    const Endpoints hurried = endpoints_at(demo.port());
    const struct {
        const char* intent;
        const Endpoints& endpoints;
        const char* name;
        bool jar_held;  // another thread holds the session's cookies all the time
        const char8_t* caption;
        GbkText tip;
    } cases[] = {
        {"nothing listens on the port", nowhere, "demo", false, u8"状态：网络错误", refused_note(nowhere.login_host)},
        {"the service never answers", never, "demo", false, u8"状态：网络错误",
         gbk(u8"网络错误：连接超时（") + never.login_host + gbk(u8"）")},
        {"the answer is larger than any page", too_much, "demo", false, u8"状态：网络错误",
         gbk(u8"网络错误：返回内容过大（") + too_much.login_host + gbk(u8"）")},
        {"an apply request holds the jar", hurried, "demo", true, u8"状态：申请未完",
         gbk(u8"申请请求尚未结束，本次登陆没有发送，请稍后再试。")},
        {"the service says wrong password", service, "demo", false, u8"状态：密码错误", GbkText()},
        {"the service knows no such account", service, "nobody", false, u8"状态：登陆失败", GbkText()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        window_.set_text(Control::编辑框_用户名, ascii(c.name));
        window_.set_text(Control::编辑框_密码, ascii("nope"));
        const std::size_t sent_before = demo.requests().size();
        {
            std::promise<void> taken;
            std::promise<void> done;
            std::jthread holder;
            if (c.jar_held) {
                holder = std::jthread([&] {
                    JarSession session(jar_);
                    taken.set_value();
                    // Bounded, so that a sign-in that waited for the jar
                    // ends the test rather than hanging it.
                    done.get_future().wait_for(10s);
                });
                taken.get_future().wait();
            }
            on_login_clicked(window_, c.endpoints, jar_);
            if (c.jar_held) done.set_value();
        }
        EXPECT_EQ(window_.text(Control::标签_登陆状态), gbk(c.caption));
        EXPECT_EQ(window_.tool_tip(Control::标签_登陆状态), c.tip);
        if (c.jar_held) {
            EXPECT_EQ(demo.requests().size(), sent_before) << "a sign-in went out";
        }
    }
    silent.release();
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
