#include "service/network_failure.h"

namespace trialdesk {

GbkText network_failure_text(RequestFailure failure, const GbkText& host) {
    const char8_t* why = nullptr;
    switch (failure) {
    case RequestFailure::none: return {};
    case RequestFailure::refused: why = u8"连接被拒绝"; break;
    case RequestFailure::timed_out: why = u8"连接超时"; break;
    case RequestFailure::host_not_found: why = u8"找不到服务器"; break;
    case RequestFailure::other: why = u8"连接中断"; break;
    case RequestFailure::too_large: why = u8"返回内容过大"; break;
    case RequestFailure::jar_busy: return gbk(u8"请求未发送：另一个请求尚未结束（") + host + gbk(u8"）");
    }
    return gbk(u8"网络错误：") + gbk(why) + gbk(u8"（") + host + gbk(u8"）");
}

}  // namespace trialdesk
