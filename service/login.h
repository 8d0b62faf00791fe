#pragma once

#include "http/cookie_jar.h"
#include "http/request_failure.h"
#include "service/endpoints.h"
#include "service/window_ops.h"

namespace trialdesk {

// The form text of a sign-in. The name goes as percent-encoded UTF-8; the
// password as percent-encoded GBK, so that "&", "+", "%", "=" and blanks
// arrive as typed while every other byte reads back unchanged.
GbkText login_form(const Endpoints& endpoints, const GbkText& name, const GbkText& password);

// The seven header lines of a sign-in, joined by CR LF.
GbkText login_headers(const Endpoints& endpoints);

// Signs in with one POST to the login endpoint, sending and updating the
// session cookie jar. On success enables the four action buttons. Gives
// "登陆成功", "密码错误" or "登陆失败". Runs on the UI thread. `failure`, when
// given, tells why no answer came.
GbkText login(WindowOps& window, const Endpoints& endpoints, SessionCookieJar& jar, const GbkText& name,
              const GbkText& password, RequestFailure* failure = nullptr);

// The click on 按钮_登陆: reads account and password, signs in, and shows
// the outcome in 标签_登陆状态: "状态：登陆成功", "状态：密码错误" or
// "状态：登陆失败" as the service answered; "状态：网络错误" when no answer
// came, with a tool tip that says why; "状态：申请未完" when an apply
// request held the session all the time and the sign-in was not sent.
void on_login_clicked(WindowOps& window, const Endpoints& endpoints, SessionCookieJar& jar);

}  // namespace trialdesk
