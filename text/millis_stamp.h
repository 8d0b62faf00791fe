#pragma once

#include <chrono>

#include "text/gbk_text.h"

namespace trialdesk {

// A reading of the local wall clock, to the millisecond, with no zone.
using LocalMillis = std::chrono::local_time<std::chrono::milliseconds>;

LocalMillis local_clock_now();

// The whole seconds from the local wall-clock time 1970-01-01 08:00:00 to
// `now` (no zone conversion: on a UTC+8 clock this is Unix time), followed
// by the millisecond field in three digits. With `seconds_only`, the first
// ten characters. Digits only.
GbkText millis_stamp_at(LocalMillis now, bool seconds_only = false);

// The stamp for the local clock at the moment of the call.
GbkText millis_stamp(bool seconds_only = false);

}  // namespace trialdesk
