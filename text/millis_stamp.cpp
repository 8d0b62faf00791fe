#include "text/millis_stamp.h"

#include <ctime>
#include <string>

namespace trialdesk {

namespace {

using namespace std::chrono;

constexpr local_seconds kEpoch = local_days{year{1970} / January / 1} + hours{8};

}  // namespace

LocalMillis local_clock_now() {
    const auto now = system_clock::now();
    const std::time_t whole = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&whole, &local);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()) % 1000;
    const local_days day = local_days{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday};
    return day + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec} +
           milliseconds{millis < milliseconds::zero() ? millis + seconds{1} : millis};
}

GbkText millis_stamp_at(LocalMillis now, bool seconds_only) {
    const auto since = now - kEpoch;
    const auto whole = floor<seconds>(since);
    const auto millis = duration_cast<milliseconds>(since - whole).count();
    std::string stamp = std::to_string(whole.count());
    stamp += static_cast<char>('0' + millis / 100);
    stamp += static_cast<char>('0' + millis / 10 % 10);
    stamp += static_cast<char>('0' + millis % 10);
    if (seconds_only && stamp.size() > 10) stamp.resize(10);
    return GbkText(std::move(stamp));
}

GbkText millis_stamp(bool seconds_only) {
    return millis_stamp_at(local_clock_now(), seconds_only);
}

}  // namespace trialdesk
