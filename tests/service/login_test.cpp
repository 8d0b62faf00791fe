/*
 * Tests the sign-in against a demo service and raw socket servers. They check the status label
 * caption, the action buttons, the cookie jar, the exact bytes of the login request, and how the
 * answer body decides the outcome. LoginTest drives on_login_clicked through a FakeWindow, the way
 * a click would. The free tests call login() directly against a RawServer that sends a canned
 * reply, trickles it, or drops the connection.
 */
#include <algorithm>
#include <chrono>
#include <mutex>

#include <gtest/gtest.h>

#include "demo/demo_service.h"
#include "fake_window.h"
#include "service/login.h"
#include "support/raw_server.h"
#include "text/code_page.h"

namespace trialdesk {
namespace {

using test_support::RawReply;
using test_support::RawServer;
using test_support::http_response;
using testing::FakeWindow;

// These are the four buttons a successful sign-in enables. The tests check them as one group, and
// a failure leaves each of them as it found it.
constexpr Control kActionButtons[] = {Control::按钮_全选, Control::按钮_采集, Control::按钮_开始申请,
                                      Control::按钮_清空列表};

class LoginTest : public ::testing::Test {
protected:
    // Each test gets its own demo service and reads its port back from it, so endpoints_ points at
    // that instance. A failed start is reported, but the test body still runs.
    LoginTest() {
        EXPECT_TRUE(demo_.start(0));
        endpoints_ = Endpoints::demo(demo_.port());
        // Starting them disabled lets a test tell that a sign-in enabled them.
        for (Control button : kActionButtons) window_.set_enabled(button, false);  // as at start-up
    }

    // The handler reads the name and password from the two edit boxes, and the label is read right
    // after the call. The tests therefore rely on on_login_clicked finishing its request before it
    // returns.
    GbkText sign_in(const GbkText& name, const GbkText& password) {
        window_.set_text(Control::编辑框_用户名, name);
        window_.set_text(Control::编辑框_密码, password);
        on_login_clicked(window_, endpoints_, jar_);
        return window_.text(Control::标签_登陆状态);
    }

    // True only if every button in kActionButtons is enabled; a single disabled one makes it
    // false.
    bool buttons_enabled() const {
        for (Control button : kActionButtons)
            if (!window_.is_enabled(button)) return false;
        return true;
    }

    demo::DemoService demo_;
    Endpoints endpoints_;
    FakeWindow window_;
    SessionCookieJar jar_;
};

TEST_F(LoginTest, AcceptedSignInEnablesTheButtonsAndFillsTheJar) {
    EXPECT_EQ(sign_in(ascii("demo"), ascii("demo123")), gbk(u8"状态：登陆成功"));
    EXPECT_TRUE(buttons_enabled());
    // Fresh cookies in the answer's order; the one set to "deleted" is gone.
    EXPECT_EQ(jar_.text(), ascii("sid=S1001; uid=1; acct1=1"));
    // The service links the session id it handed out to the account just signed in.
    EXPECT_EQ(demo_.session_account("S1001"), 1);
}

// A wrong password and an unknown or empty account get different captions. The two successes only
// match the service's accounts if a password with form-reserved characters and a non-ASCII name
// arrive intact.
TEST_F(LoginTest, Outcomes) {
    const struct {
        const char* intent;
        GbkText name, password;
        const char8_t* caption;
        bool enabled;
    } cases[] = {
        {"wrong password", ascii("demo"), ascii("demo12"), u8"状态：密码错误", false},
        {"unknown account", ascii("nobody"), ascii("x"), u8"状态：登陆失败", false},
        {"empty name and password", GbkText(), GbkText(), u8"状态：登陆失败", false},
        {"password with & + % = blank and Chinese", ascii("tester"), gbk(u8"a&b+c%d=e 试用"), u8"状态：登陆成功",
         true},
        {"Chinese account name", gbk(u8"张三"), ascii("zhang-3.san"), u8"状态：登陆成功", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        // Resetting the buttons per case keeps an earlier success from making a later failure look
        // as if it enabled them.
        for (Control button : kActionButtons) window_.set_enabled(button, false);
        EXPECT_EQ(sign_in(c.name, c.password), gbk(c.caption));
        EXPECT_EQ(buttons_enabled(), c.enabled);
    }
}

TEST_F(LoginTest, LaterSignInsMergeIntoTheJarAndFailuresLeaveTheButtons) {
    ASSERT_EQ(sign_in(ascii("demo"), ascii("demo123")), gbk(u8"状态：登陆成功"));
    ASSERT_EQ(sign_in(gbk(u8"张三"), ascii("zhang-3.san")), gbk(u8"状态：登陆成功"));
    // The second success replaces sid and uid with its own values and puts acct2 ahead of the
    // acct1 that is kept.
    EXPECT_EQ(jar_.text(), ascii("sid=S1002; uid=2; acct2=1; acct1=1"));
    // A rejected sign-in changes neither the buttons nor the jar.
    EXPECT_EQ(sign_in(ascii("demo"), ascii("nope")), gbk(u8"状态：密码错误"));
    EXPECT_TRUE(buttons_enabled());
    EXPECT_EQ(jar_.text(), ascii("sid=S1002; uid=2; acct2=1; acct1=1"));
}

TEST(LoginWhileSent, LabelShowsTheSignInUnderWay) {
    // What the label says at the moment the service gets the request.
    FakeWindow window;
    std::mutex mutex;
    std::vector<GbkText> labels;
    // The hook runs when the service has a request to answer. It records only /check/ targets, so
    // only the sign-in counts, and it locks mutex because labels is read again on the test thread.
    demo::DemoService demo({.before_answer = [&](const std::string&, const std::string& target) {
        if (!target.starts_with("/check/")) return;
        std::lock_guard lock(mutex);
        labels.push_back(window.text(Control::标签_登陆状态));
    }});
    ASSERT_TRUE(demo.start(0));
    SessionCookieJar jar;
    window.set_text(Control::编辑框_用户名, ascii("demo"));
    window.set_text(Control::编辑框_密码, ascii("demo123"));
    on_login_clicked(window, Endpoints::demo(demo.port()), jar);
    EXPECT_EQ(window.text(Control::标签_登陆状态), gbk(u8"状态：登陆成功"));
    std::lock_guard lock(mutex);
    // Exactly one snapshot holds the in-progress caption, so the label was set before the request
    // went out.
    EXPECT_EQ(labels, std::vector<GbkText>{gbk(u8"状态：正在登陆")});
}

TEST(LoginWhileSent, ServerThatNeverFinishesIsGivenUpOnWithinTheWindowsLimit) {
    // The answer would be a success after a minute, a byte every 30 ms;
    // the window is not held that long.
    using namespace std::chrono_literals;
    // The 2,000 blanks plus the 16-byte marker, with headers on top, take over 60 s at 30 ms a
    // byte. login has to return failure before that, and wait_for_hang_up checks that the client
    // closed the connection.
    RawServer server(RawReply{.bytes = http_response("200 OK", "", std::string(2000, ' ') + "{\"success\":true}"),
                              .trickle = 30ms});
    FakeWindow window;
    SessionCookieJar jar;
    // login() returns the outcome without the prefix the label captions above carry.
    EXPECT_EQ(login(window, Endpoints::demo(server.port()), jar, ascii("a"), ascii("b")), gbk(u8"登陆失败"));
    EXPECT_TRUE(server.wait_for_hang_up());
}

TEST(LoginWire, FormUrlAndHeaderBlockAsTheyArrive) {
    // One canned reply, carrying a cookie, answers both requests.
    RawServer server(RawReply{http_response("200 OK", "Set-Cookie: sid=7; path=/\r\n", "{\"success\":true}")});
    const std::string host = "login.trialdesk.localhost:" + std::to_string(server.port());
    Endpoints endpoints = Endpoints::demo(server.port());
    // The to field is taken from this URL, percent-encoded.
    endpoints.service_home_url = ascii("http://www.shop-1.example/");
    FakeWindow window;
    SessionCookieJar jar;
    EXPECT_EQ(login(window, endpoints, jar, gbk(u8"张三"), gbk(u8"p&w+1%=试 x")), gbk(u8"登陆成功"));
    EXPECT_EQ(login(window, endpoints, jar, ascii("a-b.C9"), ascii("pw")), gbk(u8"登陆成功"));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    // Reserved and non-ASCII bytes are percent-encoded and a blank becomes %20, not +. vcode goes
    // empty and remember is 1.
    const std::string form =
        "username=%E5%BC%A0%E4%B8%89&password=p%26w%2B1%25%3D%CA%D4%20x&vcode=&remember=1"
        "&to=http%3A%2F%2Fwww.shop-1.example%2F";
    // The first request has no Cookie header because the jar is still empty. Origin and Referer
    // repeat the Host value.
    const std::string expected_tail =
        " HTTP/1.1\r\n"
        "Host: " + host + "\r\n"
        "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)\r\n"
        "Connection: keep-alive\r\n"
        "Accept: */*\r\n"
        "Origin: http://" + host + "\r\n"
        "X-Requested-With: XMLHttpRequest\r\n"
        "Content-Type: application/x-www-form-urlencoded; charset=UTF-8\r\n"
        "Referer: http://" + host + "/\r\n"
        "Accept-Language: zh-cn\r\n"
        "Content-Length: " + std::to_string(form.size()) + "\r\n"
        "\r\n" + form;
    const std::string head = "POST /check/?_";
    ASSERT_EQ(requests[0].substr(0, head.size()), head);
    // The 13 characters after _ vary per call, so they are only checked to be digits; everything
    // after them is compared byte for byte.
    const std::string stamp = requests[0].substr(head.size(), 13);
    EXPECT_TRUE(std::all_of(stamp.begin(), stamp.end(), [](char c) { return c >= '0' && c <= '9'; })) << stamp;
    EXPECT_EQ(requests[0].substr(head.size() + 13), expected_tail);
    // A plain name goes as typed; the second attempt sends the jar.
    EXPECT_NE(requests[1].find("\r\nAccept-Language: zh-cn\r\nCookie: sid=7\r\n"), std::string::npos);
    EXPECT_NE(requests[1].find("\r\n\r\nusername=a-b.C9&password=pw&"), std::string::npos);
}

// Success needs the exact, case-sensitive success marker, which wins over the wrong-password one.
// The status code is ignored, so a 500 with the marker succeeds. The search stops at a zero byte,
// and an empty, unmarked or dropped answer fails.
TEST(LoginAnswers, DecidedByTheTwoMarkers) {
    const struct {
        const char* intent;
        RawReply reply;
        const char8_t* outcome;
    } cases[] = {
        {"both markers: success wins", {http_response("200 OK", "", "{\"success\":true,\"x\":\"WRONG_PASSWORD\"}")},
         u8"登陆成功"},
        {"success marker with a capital S", {http_response("200 OK", "", "{\"Success\":true}")}, u8"登陆失败"},
        {"wrong-password marker in small letters", {http_response("200 OK", "", "wrong_password")}, u8"登陆失败"},
        {"wrong password", {http_response("200 OK", "", "{\"code\":\"WRONG_PASSWORD\"}")}, u8"密码错误"},
        {"neither marker", {http_response("200 OK", "", "{\"success\":false}")}, u8"登陆失败"},
        {"empty body", {http_response("200 OK", "", "")}, u8"登陆失败"},
        {"marker behind a zero byte", {http_response("200 OK", "", std::string("x\0success\":true", 16))},
         u8"登陆失败"},
        {"connection dropped", {.drop = true}, u8"登陆失败"},
        {"server error with the marker", {http_response("500 Oops", "", "success\":true")}, u8"登陆成功"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intent);
        // A fresh server, window and jar per case keep one reply's cookies out of the next case.
        RawServer server(c.reply);
        FakeWindow window;
        SessionCookieJar jar;
        EXPECT_EQ(login(window, Endpoints::demo(server.port()), jar, ascii("a"), ascii("b")), gbk(c.outcome));
    }
}

TEST(LoginAnswers, UnreachableHostShowsFailure) {
    // The server is destroyed at the end of the block, so nothing listens on its port when the
    // sign-in connects.
    std::uint16_t port;
    {
        RawServer closed(RawReply{});
        port = closed.port();
    }
    FakeWindow window;
    SessionCookieJar jar;
    window.set_enabled(Control::按钮_采集, false);
    on_login_clicked(window, Endpoints::demo(port), jar);
    EXPECT_EQ(window.text(Control::标签_登陆状态), gbk(u8"状态：网络错误"));
    // A network error leaves a disabled button disabled.
    EXPECT_FALSE(window.is_enabled(Control::按钮_采集));
}

}  // namespace
}  // namespace trialdesk
