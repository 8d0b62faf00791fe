#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "demo/demo_service.h"
#include "fake_window.h"
#include "service/listing_collection.h"
#include "service/login.h"
#include "service/network_failure.h"
#include "service/worker_runs.h"
#include "support/gbk_print.h"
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

TEST(NetworkFailureWords, ShortForTheStatusBarLongForTheToolTip) {
    const struct {
        RequestFailure failure;
        const char8_t* reason;
        const char8_t* long_form;  // the tool tip's words before the host; none: "网络错误：" + the reason
    } cases[] = {
        {RequestFailure::none, u8""},
        {RequestFailure::refused, u8"连接被拒绝"},
        {RequestFailure::timed_out, u8"连接超时"},
        {RequestFailure::host_not_found, u8"找不到服务器"},
        {RequestFailure::other, u8"连接中断"},
        {RequestFailure::too_large, u8"返回内容过大"},
        // Requests that never went out say so, not "network error".
        {RequestFailure::jar_busy, u8"请求未发送", u8"请求未发送：另一个请求尚未结束"},
        {RequestFailure::unusable_url, u8"地址无效", u8"请求未发送：地址无效"},
        {static_cast<RequestFailure>(99), u8"连接中断"},  // a value that names no cause
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.failure));
        EXPECT_EQ(network_failure_reason(c.failure), gbk(c.reason));
        const bool failed = c.failure != RequestFailure::none;
        const GbkText words = c.long_form ? gbk(c.long_form) : gbk(u8"网络错误：") + gbk(c.reason);
        EXPECT_EQ(network_failure_text(c.failure, ascii("h:1")), failed ? words + gbk(u8"（h:1）") : GbkText());
        // A row without an address names no host.
        EXPECT_EQ(network_failure_text(c.failure, GbkText()), failed ? words : GbkText());
        // The status bar's work-status part holds 16 characters (all double-byte here).
        for (const char8_t* status : {u8"工作状态：采集失败，", u8"工作状态：申请中止，"})
            EXPECT_LE((gbk(status) + network_failure_reason(c.failure)).size(), 2u * 16u);
    }
}

// A sign-in shows its outcome in the label, the reason of a network failure
// in the label's tool tip only.
class NetworkFailureTest : public ::testing::Test {
protected:
    void collect(const Endpoints& endpoints) {
        window_.set_text(Control::按钮_采集, gbk(u8"停止采集"));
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

// A collection that no request of brought an answer says that it failed,
// and why; one that got any answer says it finished, and its tool tip names
// the first request that failed.
TEST_F(NetworkFailureTest, ACollectionWithoutAnyAnswerSaysItFailedAndWhy) {
    const std::string one_page = "<dd class=\"item\"><a title=\"保温杯\"></dd>";
    const struct {
        const char* intent;
        // The list host's reply to the index-th request; none: it refuses.
        std::function<RawReply(std::size_t index, const std::string& request)> reply;
        int rows;
        const char8_t* status;
        const char8_t* note;  // the reason in the tool tip; none for no tip
    } cases[] = {
        {"no service", nullptr, 0, u8"工作状态：采集失败，连接被拒绝", u8"连接被拒绝"},
        {"a service that never answers",
         [](std::size_t, const std::string&) { return RawReply{.bytes = "H", .trickle = std::chrono::hours(1)}; }, 0,
         u8"工作状态：采集失败，连接超时", u8"连接超时"},
        {"every request dropped", [](std::size_t, const std::string&) { return RawReply{.drop = true}; }, 0,
         u8"工作状态：采集失败，连接中断", u8"连接中断"},
        {"the probe dropped, the page answered",
         [&](std::size_t index, const std::string&) {
             return index == 0 ? RawReply{.drop = true} : RawReply{http_response("200 OK", "", one_page)};
         },
         1, u8"工作状态：商品采集完成...", u8"连接中断"},
        {"page 1 of two answered, page 2 dropped",
         [&](std::size_t, const std::string& request) {
             if (request.starts_with("GET /list-2.html")) return RawReply{.drop = true};
             return RawReply{http_response("200 OK", "", "共2页" + one_page)};
         },
         1, u8"工作状态：商品采集完成...", u8"连接中断"},
        {"every page answered", [&](std::size_t, const std::string&) { return RawReply{http_response("200 OK", "", one_page)}; },
         1, u8"工作状态：商品采集完成...", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        window_.delete_all_rows();
        std::optional<RawServer> server;
        if (c.reply) server.emplace(c.reply);
        Endpoints endpoints = Endpoints::demo(server ? server->port() : refused_port());
        endpoints.worker_time_limit = std::chrono::milliseconds(300);
        collect(endpoints);
        EXPECT_EQ(window_.row_count(), c.rows);
        EXPECT_EQ(window_.text(Control::按钮_采集), gbk(u8"开始采集"));
        EXPECT_EQ(window_.part_text(0), gbk(c.status));
        EXPECT_EQ(window_.part_tool_tip(0),
                  c.note ? gbk(u8"网络错误：") + gbk(c.note) + gbk(u8"（") + endpoints.list_host + gbk(u8"）") : GbkText());
    }
}

}  // namespace
}  // namespace trialdesk
