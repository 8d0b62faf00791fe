#include <windows.h>

#include "text/millis_stamp.h"

namespace trialdesk {

using namespace std::chrono;

// The local wall clock as Windows keeps it, to the millisecond, in one
// reading (GetLocalTime).
LocalMillis local_clock_now() {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    const local_days date{year{local.wYear} / month{local.wMonth} / day{local.wDay}};
    return date + hours{local.wHour} + minutes{local.wMinute} + seconds{local.wSecond} +
           milliseconds{local.wMilliseconds};
}

}  // namespace trialdesk
