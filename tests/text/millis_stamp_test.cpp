#include <ctime>

#include <gtest/gtest.h>

#include "text/millis_stamp.h"

namespace trialdesk {
namespace {

using namespace std::chrono;

LocalMillis at(year_month_day day, hours h, minutes m, seconds s, milliseconds ms) {
    return local_days{day} + h + m + s + ms;
}

TEST(MillisStamp, EpochIsEightOClockLocal) {
    const struct {
        LocalMillis when;
        const char* stamp;
    } cases[] = {
        {at(1970y / 1 / 1, 8h, 0min, 1s, 5ms), "1005"},
        {at(1970y / 1 / 1, 8h, 0min, 0s, 0ms), "0000"},
        {at(1970y / 1 / 1, 8h, 0min, 0s, 7ms), "0007"},
        {at(2026y / 12 / 16, 22h, 15min, 47s, 7ms), "1797430547007"},
        {at(2026y / 12 / 16, 22h, 15min, 47s, 0ms), "1797430547000"},
        {at(2026y / 12 / 16, 22h, 15min, 47s, 123ms), "1797430547123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stamp);
        EXPECT_EQ(millis_stamp_at(c.when).bytes(), c.stamp);
    }
    EXPECT_EQ(millis_stamp_at(at(2026y / 12 / 16, 22h, 15min, 47s, 123ms), true).bytes(), "1797430547");
}

TEST(MillisStamp, NowIsThirteenDigitsMatchingTheLocalClock) {
    const GbkText stamp = millis_stamp();
    ASSERT_EQ(stamp.size(), 13u);
    for (char c : stamp.view()) EXPECT_TRUE(c >= '0' && c <= '9');
    EXPECT_EQ(millis_stamp(true).size(), 10u);

    // On any clock the stamp is Unix time shifted by (local offset - 8 h).
    // The offset is the difference of the local and the UTC calendar
    // readings of one moment, as the C library tells them.
    const std::time_t now = std::time(nullptr);
    const auto reading = [](const std::tm& t) {
        return sys_days{year{t.tm_year + 1900} / (t.tm_mon + 1) / t.tm_mday} + hours{t.tm_hour} +
               minutes{t.tm_min} + seconds{t.tm_sec};
    };
    const auto local = reading(*std::localtime(&now));
    const auto utc = reading(*std::gmtime(&now));
    const long long expected = static_cast<long long>(now) + (local - utc).count() - 8 * 3600;
    const long long seconds = std::stoll(stamp.bytes().substr(0, 10));
    EXPECT_LE(std::llabs(seconds - expected), 2);
}

}  // namespace
}  // namespace trialdesk
