/*
 * Formats a local wall-clock reading as digits: the whole seconds since 1970-01-01 08:00 local
 * time, then three millisecond digits.
 */
#include "text/millis_stamp.h"

#include <string>

namespace trialdesk {

namespace {

using namespace std::chrono;

constexpr local_seconds kEpoch = local_days{year{1970} / January / 1} + hours{8};

}  // namespace

GbkText millis_stamp_at(LocalMillis now, bool seconds_only) {
    const auto since = now - kEpoch;
    // Flooring, not truncating, keeps millis within 0..999 even before the epoch, so each step
    // below writes one digit.
    const auto whole = floor<seconds>(since);
    const auto millis = duration_cast<milliseconds>(since - whole).count();
    std::string stamp = std::to_string(whole.count());
    stamp += static_cast<char>('0' + millis / 100);
    stamp += static_cast<char>('0' + millis / 10 % 10);
    stamp += static_cast<char>('0' + millis % 10);
    // With a ten-digit second count, e.g. stamp 1700000000123, this keeps 1700000000.
    if (seconds_only && stamp.size() > 10) stamp.resize(10);
    return GbkText(std::move(stamp));
}

GbkText millis_stamp(bool seconds_only) {
    return millis_stamp_at(local_clock_now(), seconds_only);
}

}  // namespace trialdesk
