#pragma once

#include "http/request_failure.h"
#include "text/gbk_text.h"

namespace trialdesk {

// Why a request brought no answer, in a few words that fit a status text:
// "连接被拒绝", "连接超时", "找不到服务器", "返回内容过大", "请求未发送",
// "地址无效" or "连接中断" (also for a value that names no cause); empty when
// it brought one.
GbkText network_failure_reason(RequestFailure failure);

// The same for a tool tip, with the host that was asked:
// "网络错误：连接被拒绝（host）" and the like, or "请求未发送：…（host）" for
// a request that never went out (another one kept it, or its address holds
// what no request can carry), without the brackets when no host is known;
// empty when it brought one.
GbkText network_failure_text(RequestFailure failure, const GbkText& host);

}  // namespace trialdesk
