#include "service/network_failure.h"

namespace trialdesk {

GbkText network_failure_reason(RequestFailure failure) {
    switch (failure) {
    case RequestFailure::none: return {};
    case RequestFailure::refused: return gbk(u8"连接被拒绝");
    case RequestFailure::timed_out: return gbk(u8"连接超时");
    case RequestFailure::host_not_found: return gbk(u8"找不到服务器");
    case RequestFailure::too_large: return gbk(u8"返回内容过大");
    case RequestFailure::jar_busy: return gbk(u8"请求未发送");
    case RequestFailure::unusable_url: return gbk(u8"地址无效");
    case RequestFailure::other:
    case RequestFailure::abandoned: break;
    }
    return gbk(u8"连接中断");  // also for a value that names no cause
}

GbkText network_failure_text(RequestFailure failure, const GbkText& host) {
    if (failure == RequestFailure::none) return {};
    // A row without an address names no host: no empty brackets then.
    const GbkText where = host.empty() ? GbkText() : gbk(u8"（") + host + gbk(u8"）");
    if (failure == RequestFailure::jar_busy) return gbk(u8"请求未发送：另一个请求尚未结束") + where;
    if (failure == RequestFailure::unusable_url) return gbk(u8"请求未发送：地址无效") + where;
    return gbk(u8"网络错误：") + network_failure_reason(failure) + where;
}

}  // namespace trialdesk
