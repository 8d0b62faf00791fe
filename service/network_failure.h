#pragma once

#include "http/request_failure.h"
#include "text/gbk_text.h"

namespace trialdesk {

// Why a request to `host` brought no answer, in plain words for a tool tip:
// "网络错误：连接被拒绝（host）" and the like; empty when it brought one.
GbkText network_failure_text(RequestFailure failure, const GbkText& host);

}  // namespace trialdesk
