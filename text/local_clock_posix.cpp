/*
 * Takes one system_clock reading and rebuilds it as a zone-free local time, to the millisecond.
 */
#include <ctime>

#include "text/millis_stamp.h"

namespace trialdesk {

using namespace std::chrono;

LocalMillis local_clock_now() {
    const auto now = system_clock::now();
    const std::time_t whole = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&whole, &local);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()) % 1000;
    const local_days day = local_days{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday};
    // A reading before 1970 can give a negative remainder, e.g. -250 ms; adding one second turns
    // it into 750.
    return day + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec} +
           milliseconds{millis < milliseconds::zero() ? millis + seconds{1} : millis};
}

}  // namespace trialdesk
