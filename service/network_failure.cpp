#include "service/network_failure.h"

namespace trialdesk {

GbkText network_failure_reason(RequestFailure failure) {
    switch (failure) {
    case RequestFailure::none: return {};
    case RequestFailure::refused: return gbk(u8"连接被拒绝");
    case RequestFailure::timed_out: return gbk(u8"连接超时");
    case RequestFailure::host_not_found: return gbk(u8"找不到服务器");
    case RequestFailure::other: break;
    default: break;  // a cause added later reads as a broken connection until it has words
    }
    return gbk(u8"连接中断");
}

GbkText network_failure_text(RequestFailure failure, const GbkText& host) {
    if (failure == RequestFailure::none) return {};
    return gbk(u8"网络错误：") + network_failure_reason(failure) + gbk(u8"（") + host + gbk(u8"）");
}

}  // namespace trialdesk
