/*
 * Signs in to the service and shows how it went. login builds the form and headers, posts them
 * through the shared cookie jar and searches the answer for a success marker or a wrong-password
 * marker. on_login_clicked runs login and then turns its verdict and any request failure into the
 * status label's caption and tool tip.
 */
#include "service/login.h"

#include "http/http_request.h"
#include "service/network_failure.h"
#include "text/text_ops.h"
#include "text/millis_stamp.h"
#include "text/url_encode.h"

namespace trialdesk {

namespace {

// The marker of an accepted request, as the service's JSON answers carry it.
const GbkText& success_marker() {
    // Built once on first use and then shared by every sign-in.
    static const GbkText marker = ascii("success\":true");
    return marker;
}

}  // namespace

GbkText login_form(const Endpoints& endpoints, const GbkText& name, const GbkText& password) {
    // Name and password differ only in url_encode's last flag, which the header ties to UTF-8 for
    // the name and GBK for the password. The return address is encoded like the password.
    return ascii("username=") + url_encode(name, true, true) + ascii("&password=") +
           url_encode(password, true, false) + ascii("&vcode=&remember=1&to=") +
           url_encode(endpoints.service_home_url, true, false);
}

GbkText login_headers(const Endpoints& endpoints) {
    const GbkText crlf = ascii("\r\n");
    return ascii("Host: ") + endpoints.login_host + crlf + ascii("Connection: keep-alive") + crlf +
           ascii("Accept: */*") + crlf + ascii("Origin: http://") + endpoints.login_host + crlf +
           ascii("X-Requested-With: XMLHttpRequest") + crlf +
           ascii("Content-Type: application/x-www-form-urlencoded; charset=UTF-8") + crlf +
           ascii("Referer: http://") + endpoints.login_host + ascii("/");
}

GbkText login(WindowOps& window, const Endpoints& endpoints, SessionCookieJar& jar, const GbkText& name,
              const GbkText& password, RequestFailure* failure) {
    const GbkText url = ascii("http://") + endpoints.login_host + ascii("/check/?_") + millis_stamp();
    const ByteBuffer body = http_request(url, {.method = HttpMethod::post,
                                               .post_text = login_form(endpoints, name, password),
                                               .cookies = &jar,
                                               .headers = login_headers(endpoints),
                                               .time_limit = endpoints.ui_time_limit,
                                               .failure = failure});
    const GbkText answer = bytes_to_text(body);
    // Only a position above 0 counts as a hit, here and for WRONG_PASSWORD; an answer with neither
    // marker falls through to 登陆失败.
    if (find_text(answer, success_marker()) > 0) {
        // A success enables these four buttons; a later failed sign-in does not disable them
        // again.
        for (Control button : {Control::按钮_全选, Control::按钮_采集, Control::按钮_开始申请, Control::按钮_清空列表})
            window.set_enabled(button, true);
        return gbk(u8"登陆成功");
    }
    if (find_text(answer, ascii("WRONG_PASSWORD")) > 0) return gbk(u8"密码错误");
    return gbk(u8"登陆失败");
}

void on_login_clicked(WindowOps& window, const Endpoints& endpoints, SessionCookieJar& jar) {
    window.set_text(Control::标签_登陆状态, gbk(u8"状态：正在登陆"));
    const GbkText name = window.text(Control::编辑框_用户名);
    const GbkText password = window.text(Control::编辑框_密码);
    // login sets this only when no answer came, so none after the call means the service answered.
    RequestFailure failure = RequestFailure::none;
    const GbkText outcome = login(window, endpoints, jar, name, password, &failure);
    GbkText caption = gbk(u8"状态：登陆失败");
    // Empty when an answer came, so an answered sign-in clears any tool tip left from an earlier
    // failure.
    GbkText tip = network_failure_text(failure, endpoints.login_host);
    // The outcome is matched against the exact texts login returns.
    if (outcome == gbk(u8"登陆成功")) caption = gbk(u8"状态：登陆成功");
    if (outcome == gbk(u8"密码错误")) caption = gbk(u8"状态：密码错误");
    // A failure without an answer is no verdict on the account: the label
    // says what kept the sign-in from the service (it is seven characters
    // wide), the tool tip the whole of it.
    if (outcome == gbk(u8"登陆失败") && failure == RequestFailure::jar_busy) {
        // A busy jar gets its own caption and tip in place of the one network_failure_text built.
        caption = gbk(u8"状态：申请未完");
        tip = gbk(u8"申请请求尚未结束，本次登陆没有发送，请稍后再试。");
    } else if (outcome == gbk(u8"登陆失败") && failure != RequestFailure::none) {
        caption = gbk(u8"状态：网络错误");
    }
    window.set_text(Control::标签_登陆状态, caption);
    window.set_tool_tip(Control::标签_登陆状态, tip);
}

}  // namespace trialdesk
