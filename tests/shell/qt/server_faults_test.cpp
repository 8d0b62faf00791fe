// The real client operations (a sign-in, a collection, a detail refresh and
// an apply run) through the window against a trial service that misbehaves
// on purpose, one way per case. Each case checks what the program makes of
// it, that nothing waits past the request bounds, and that rows collected
// and results written before stay as they were.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include "demo/pictures.h"
#include "shell/qt/app.h"
#include "shell/qt/list_view.h"
#include "shell/qt/listing_model.h"
#include "shell/qt/main_window.h"
#include "shell/qt/qt_text.h"
#include "support/raw_server.h"

namespace trialdesk {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test_support::http_response;
using test_support::RawReply;
using test_support::RawServer;

// Short bounds, so that a case that runs into them ends in seconds.
constexpr auto kUiLimit = 2s;
constexpr auto kWorkerLimit = 3s;
// Beyond the bounds: time for the work around the requests on a loaded
// machine under the sanitizers. Far from what a healthy case takes.
constexpr auto kSlack = 5s;

// A socket that is bound but never listens: a connection to its port is
// refused.
class RefusingPort {
public:
    RefusingPort() : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~RefusingPort() { close(fd_); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int port() const { return port_; }

private:
    int fd_;
    int port_ = 0;
};

std::string path_of(const std::string& request) {
    const auto start = request.find(' ') + 1;
    return request.substr(start, request.find(' ', start) - start);
}

// What a healthy service answers, by what was asked. `vip` is the host and
// port of the trial pages ("vip.trialdesk.localhost:PORT"), `trial` the
// path part of the one trial the listing shows.
struct HealthyService {
    std::string vip;
    std::string trial = "7";

    std::string body(const std::string& path) const {
        if (path.starts_with("/check/")) return R"({"success":true,"msg":"ok"})";
        if (path.starts_with("/list-"))
            return "<html><body><dl><dd class=\"item\"><a href=\"http://" + vip + "/" + trial +
                   ".html\" title=\"面霜\"></a><strong class=\"fc-red\">20</strong><span class=\"fc_green\">3</span>"
                   "<em class=\"fc-red\">包邮</em></dd></dl></body></html>";
        if (path.starts_with("/data/")) return R"({"total_apply":"25","total_passed":"3","quantity_remain":"2"})";
        if (path.starts_with("/pic.bmp")) return demo::bmp_picture(7, 1);
        if (path.starts_with("/detail/apply/")) return R"(jQuery1102039009670963786924_1({"success":true});)";
        if (path.starts_with("/7.html"))
            return "<html><img class=\"pro-img\" src=\"http://" + vip +
                   "/pic.bmp\"><li class=\"tryGoodsNum\"><span class=\"specialFont\">20</span></li>"
                   "<input id='cache_key' value=\"K\"></html>";
        return "<html>404</html>";
    }
    std::string headers(const std::string& path) const {
        return path.starts_with("/check/") ? "Set-Cookie: sid=S9; path=/\r\n" : "";
    }
    std::string answer(const std::string& request) const {
        const std::string path = path_of(request);
        return http_response("200 OK", headers(path), body(path));
    }
};

// What the user sees after the four operations.
struct Outcome {
    const char8_t* login_label;
    const char* jar;
    int rows_collected;
    const char8_t* panel_copies;
    const char8_t* apply_result;
};

constexpr Outcome kAllWork = {u8"状态：登陆成功", "sid=S9", 1, u8"20份", u8"申请成功"};
// No answer comes: the sign-in says the network failed.
constexpr Outcome kAllFail = {u8"状态：网络错误", "", 0, u8"份", u8"申请失败"};

struct FaultCase {
    const char* name;
    // The main server's reply to a request, given the healthy answer.
    std::function<RawReply(const std::string& request, const std::string& healthy)> reply;
    Outcome outcome;
    bool refused = false;          // the service's port refuses connections
    const char* trial_id = "7";    // what the listing's trial address holds
    bool to_other_host = false;    // every answer redirects to another host
    bool program_bounds = false;   // the program's own bounds instead of short ones
};

// How gtest shows a case in its output.
void PrintTo(const FaultCase& fault, std::ostream* out) {
    *out << fault.name;
}

// The healthy answer with header lines added after its status line, and
// bytes put in front of its body or behind it.
RawReply healthy_with(const std::string& healthy, const std::string& headers_to_add, const std::string& in_front,
                      const std::string& behind) {
    const auto head_end = healthy.find("\r\n\r\n");
    std::string head = healthy.substr(0, head_end + 2);
    std::string body = in_front + healthy.substr(head_end + 4) + behind;
    const auto length = head.find("Content-Length: ");
    head = head.substr(0, length) + "Content-Length: " + std::to_string(body.size()) + "\r\n";
    const auto status_end = head.find("\r\n") + 2;
    head.insert(status_end, headers_to_add);
    return RawReply{head + "\r\n" + body};
}

std::string hundred_kilobytes_of_headers() {
    std::string lines;
    for (int i = 0; lines.size() < 100 * 1024; ++i) lines += "X-Filler-" + std::to_string(i) + ": " + std::string(90, 'f') + "\r\n";
    return lines;
}

const FaultCase kFaults[] = {
    {"connection refused", nullptr, kAllFail, true},
    {"reset mid-body",
     [](const std::string&, const std::string& healthy) {
         return RawReply{.bytes = healthy.substr(0, healthy.find("\r\n\r\n") + 4 + 10), .reset = true};
     },
     kAllFail},
    {"accept and never answer",
     [](const std::string&, const std::string&) { return RawReply{.bytes = "H", .trickle = std::chrono::hours(1)}; },
     kAllFail},
    {"a trickle of two bytes a second",
     [](const std::string&, const std::string& healthy) { return RawReply{.bytes = healthy, .trickle = 500ms}; },
     kAllFail},
    {"100 KB of headers",
     [](const std::string&, const std::string& healthy) {
         return healthy_with(healthy, hundred_kilobytes_of_headers(), "", "");
     },
     kAllWork},
    // The filler stands in front of what is cut out, so a body read whole
    // would give every outcome of a healthy service; a picture's comes
    // behind it. The body ends at 16 MiB instead, as a failure. The
    // program's own bounds, so that only the cap can end it early.
    {"a 50 MB body",
     [](const std::string& request, const std::string& healthy) {
         const std::string filler(50 * 1024 * 1024, ' ');
         return request.starts_with("GET /pic") ? healthy_with(healthy, "", "", filler)
                                                : healthy_with(healthy, "", filler, "");
     },
     kAllFail, false, "7", false, true},
    {"invalid UTF-8 and half a GBK pair at the end",
     [](const std::string&, const std::string& healthy) { return healthy_with(healthy, "", "", "\xff\xfe\xc0\xb0"); },
     kAllWork},
    {"a redirect loop",
     [](const std::string& request, const std::string&) {
         return RawReply{http_response("302 Found", "Location: " + path_of(request) + "\r\n", "moved")};
     },
     kAllFail},
    // The other host answers as the service would, but its cookie never
    // reaches the session.
    {"a redirect to another host", nullptr, {u8"状态：登陆成功", "", 1, u8"20份", u8"申请成功"}, false, "7", true},
    {"404 with a body",
     [](const std::string&, const std::string& healthy) {
         return RawReply{"HTTP/1.1 404 Not Found" + healthy.substr(healthy.find("\r\n"))};
     },
     kAllWork},
    {"500 with a body",
     [](const std::string&, const std::string& healthy) {
         return RawReply{"HTTP/1.1 500 Internal Server Error" + healthy.substr(healthy.find("\r\n"))};
     },
     kAllWork},
    {"a sign-in answer without Set-Cookie",
     [](const std::string& request, const std::string& healthy) {
         if (!request.starts_with("POST /check/")) return RawReply{healthy};
         return RawReply{http_response("200 OK", "", R"({"success":true})")};
     },
     {u8"状态：登陆成功", "", 1, u8"20份", u8"申请成功"}},
    {"a trial id holding CR LF", [](const std::string&, const std::string& healthy) { return RawReply{healthy}; },
     {u8"状态：登陆成功", "sid=S9", 1, u8"份", u8"申请失败"}, false, "7\r\nX-Evil: 1"},
    {"a trial id holding a blank", [](const std::string&, const std::string& healthy) { return RawReply{healthy}; },
     {u8"状态：登陆成功", "sid=S9", 1, u8"份", u8"申请失败"}, false, "7 8"},
};

// Why the service never answered, by case: the short reason that a
// collection with no answer shows, and that the apply row's tool tip gives.
// Cases not named here got answers.
const char8_t* network_reason(const FaultCase& fault) {
    const std::pair<const char*, const char8_t*> reasons[] = {
        {"connection refused", u8"连接被拒绝"},
        {"reset mid-body", u8"连接中断"},
        {"accept and never answer", u8"连接超时"},
        {"a trickle of two bytes a second", u8"连接超时"},
        {"a redirect loop", u8"连接中断"},
        {"a 50 MB body", u8"返回内容过大"},
    };
    for (const auto& [name, reason] : reasons)
        if (std::string_view(fault.name) == name) return reason;
    return nullptr;
}

class ServerFaults : public ::testing::TestWithParam<FaultCase> {
protected:
    ServerFaults()
        : main_([this](std::size_t, const std::string& request) { return main_reply(request); }),
          other_([this](std::size_t, const std::string& request) { return RawReply{other_service_.answer(request)}; }) {
        const FaultCase& fault = GetParam();
        main_service_.vip = "vip.trialdesk.localhost:" + std::to_string(main_.port());
        main_service_.trial = fault.trial_id;
        other_service_.vip = main_service_.vip;
        Endpoints endpoints = Endpoints::demo(port());
        if (!fault.program_bounds) {
            endpoints.ui_time_limit = kUiLimit;
            endpoints.worker_time_limit = kWorkerLimit;
        }
        ui_limit_ = endpoints.ui_time_limit;
        worker_limit_ = endpoints.worker_time_limit;
        app_.emplace(endpoints);
        for (Control button : {Control::按钮_全选, Control::按钮_采集, Control::按钮_开始申请, Control::按钮_清空列表})
            window().set_enabled(button, true);
        window().set_text(Control::编辑框_间隔, ascii("0"));
        // Rows from an earlier collection, two with results of an earlier
        // run and the trial itself, all on the service's own host.
        const std::string vip = "http://vip.trialdesk.localhost:" + std::to_string(port());
        for (const char8_t* result : {u8"申请成功", u8"申请失败", u8""}) {
            const bool trial = *result == u8'\0';
            window().append_row({ascii(std::to_string(window().row_count() + 1)), gbk(trial ? u8"面霜" : u8"旧的"),
                                 ascii("5"), ascii("9"), gbk(u8"包邮"), ascii(trial ? "7" : "6"),
                                 ascii(vip + (trial ? "/7.html" : "/6.html"))});
            window().set_cell_text(window().row_count() - 1, kColumnResult, gbk(result));
        }
    }
    ~ServerFaults() override { app_.reset(); }

    RawReply main_reply(const std::string& request) {
        const FaultCase& fault = GetParam();
        if (fault.to_other_host) {
            const std::string location = other_.url_on("other.localhost", path_of(request));
            return RawReply{http_response("302 Found", "Location: " + location + "\r\n", "moved")};
        }
        return fault.reply(request, main_service_.answer(request));
    }

    MainWindow& window() { return app_->window(); }
    QLabel* status_part(int part) {
        return qobject_cast<QStatusBar*>(window().control(Control::状态条1))->findChildren<QLabel*>().at(part);
    }
    void click(Control control) { QTest::mouseClick(window().control(control), Qt::LeftButton); }

    // Runs `operation` and gives how long it took.
    static Clock::duration timed(const std::function<void()>& operation) {
        const auto start = Clock::now();
        operation();
        return Clock::now() - start;
    }

    int port() const { return GetParam().refused ? refusing_.port() : main_.port(); }
    std::size_t requests_made() const { return main_.requests().size() + other_.requests().size(); }

    RefusingPort refusing_;
    HealthyService main_service_;
    HealthyService other_service_;
    RawServer main_;
    RawServer other_;
    std::optional<App> app_;
    Clock::duration ui_limit_{};
    Clock::duration worker_limit_{};
};

TEST_P(ServerFaults, OperationsEndWithinTheirBoundsAndKeepWhatWasThere) {
    const Outcome& expected = GetParam().outcome;

    // The sign-in: one request on the UI thread.
    const auto login = timed([&] {
        qobject_cast<QLineEdit*>(window().control(Control::编辑框_用户名))->setText(QStringLiteral("demo"));
        qobject_cast<QLineEdit*>(window().control(Control::编辑框_密码))->setText(QStringLiteral("pw"));
        click(Control::按钮_登陆);
    });
    EXPECT_LT(login, ui_limit_ + kSlack);
    EXPECT_EQ(window().text(Control::标签_登陆状态), gbk(expected.login_label));
    EXPECT_EQ(app_->jar().text(), ascii(expected.jar));

    // A collection: the probe and one page on the collect worker.
    const auto collection = timed([&] {
        click(Control::按钮_采集);
        (void)QTest::qWaitFor([&] { return window().text(Control::按钮_采集) == gbk(u8"开始采集"); },
                        std::chrono::duration_cast<std::chrono::milliseconds>(2 * worker_limit_ + kSlack).count());
    });
    EXPECT_EQ(window().text(Control::按钮_采集), gbk(u8"开始采集"));
    EXPECT_LT(collection, 2 * worker_limit_ + kSlack);
    EXPECT_EQ(window().row_count(), 3 + expected.rows_collected);
    const char8_t* reason = network_reason(GetParam());
    const auto note = [&](const char* host) {
        return reason ? gbk(u8"网络错误：") + gbk(reason) + gbk(u8"（") + ascii(host) +
                            ascii(".trialdesk.localhost:" + std::to_string(port())) + gbk(u8"）")
                      : GbkText();
    };
    EXPECT_EQ(to_gbk(status_part(0)->text()),
              reason ? gbk(u8"工作状态：采集失败，") + gbk(reason) : gbk(u8"工作状态：商品采集完成..."));
    EXPECT_EQ(to_gbk(status_part(0)->toolTip()), note("list"));

    // A detail refresh of the last row (the collected trial, or the one
    // there before when nothing came): up to three requests on the UI
    // thread.
    window().listing()->publish();
    const int last = window().row_count() - 1;
    window().set_check_state(last, 1);
    auto* view = window().list_view();
    const std::size_t before_detail = requests_made();
    const auto detail = timed([&] {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(last, kColumnTitle)).center());
    });
    EXPECT_LT(detail, 3 * ui_limit_ + kSlack);
    EXPECT_EQ(window().text(Control::标签_份数), gbk(expected.panel_copies));
    for (Control control : {Control::标签_份数, Control::标签_申请状态, Control::图片框_商品图片})
        EXPECT_TRUE(window().control(control)->isVisible());

    // An apply run over the rows, the last one ticked: two requests. The
    // first is ticked too, but it succeeded before and sends nothing.
    window().set_check_state(0, 1);
    const std::size_t before_apply = requests_made();
    const auto apply = timed([&] {
        click(Control::按钮_开始申请);
        (void)QTest::qWaitFor([&] { return window().text(Control::按钮_开始申请) == gbk(u8"开始申请"); },
                        std::chrono::duration_cast<std::chrono::milliseconds>(2 * worker_limit_ + kSlack).count());
    });
    EXPECT_EQ(window().text(Control::按钮_开始申请), gbk(u8"开始申请"));
    EXPECT_LT(apply, 2 * worker_limit_ + kSlack);
    EXPECT_EQ(window().cell_text(last, kColumnResult), gbk(expected.apply_result));
    // One row without an answer is no reason to give up; its tool tip says
    // why it failed.
    EXPECT_EQ(to_gbk(status_part(0)->text()), gbk(u8"工作状态：申请完毕"));
    if (GetParam().trial_id == std::string("7")) {
        EXPECT_EQ(to_gbk(window().list_view()->model()->index(last, kColumnResult).data(Qt::ToolTipRole).toString()),
                  reason ? note("vip") : gbk(expected.apply_result));
    }

    // A trial id that no request can carry sends nothing at all, and the
    // row's tool tip says so.
    if (GetParam().trial_id != std::string("7")) {
        EXPECT_EQ(requests_made(), before_detail);
        EXPECT_EQ(before_apply, before_detail);
        EXPECT_EQ(to_gbk(window().list_view()->model()->index(last, kColumnResult).data(Qt::ToolTipRole).toString()),
                  gbk(u8"请求未发送：地址无效（vip.trialdesk.localhost:") + ascii(std::to_string(port())) + gbk(u8"）"));
    }
    // What was there before stays.
    EXPECT_EQ(window().cell_text(0, kColumnResult), gbk(u8"申请成功"));
    EXPECT_EQ(window().cell_text(1, kColumnResult), gbk(u8"申请失败"));
    EXPECT_EQ(window().cell_text(1, kColumnTitle), gbk(u8"旧的"));
    // No session cookie ever reached another host.
    for (const std::string& request : other_.requests()) EXPECT_EQ(request.find("\r\nCookie:"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, ServerFaults, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& param) {
                             std::string name;
                             for (const char* c = param.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

}  // namespace
}  // namespace trialdesk
