/*
 * Checks how ReplyTime::Resolve turns a scripted text, made of offsets and an optional clock time,
 * into Unix seconds counted from a given moment.
 */
#include <gtest/gtest.h>

#include "server/ReplyTime.h"
#include "tests/support/TestSupport.h"

namespace {

using KeltoProject::DevServer::ReplyTime;

// 2025-03-05 10:30:20 in Shanghai (UTC+8, no summer time).
constexpr int64_t kNow = 1741141820;

TEST(ReplyTime, StepsFromNowThenAClockTime) {
    // Clock times are read in the local zone, so it is pinned: the expected numbers hold only for
    // UTC+8.
    kelto::testing::ScopedTimeZone tz("Asia/Shanghai");
    const struct {
        const char* text;
        int64_t expected;
    } cases[] = {
        {"+1d 15:00", 1741158000 + 86400},  // 2025-03-06 15:00:00
        {"+0d 09:30", 1741138200},          // earlier today: the clock time wins, seconds 0
        {"15:00", 1741158000},
        {"+2h", kNow + 7200},
        {"+30m", kNow + 1800},
        {"+1d +2h", kNow + 86400 + 7200},
        {"+27d 00:00", 1743436800},  // into April: 2025-04-01 00:00
        {"  +1d   15:00 ", 1741158000 + 86400},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReplyTime::Resolve(c.text, kNow), c.expected) << c.text;
    }
}

TEST(ReplyTime, AnythingElseIsNoTime) {
    // Refused in turn are blank text, unknown words and units, a missing number or plus sign, hour
    // 25, a one-digit hour, a clock time that is not last or comes twice, and a huge day count.
    for (const char* text : {"", "   ", "tomorrow", "+1w", "+d", "1d", "+1d 25:00", "+1d 9:30",
                             "15:00 +1d", "+1d 15:00 16:00", "+99999999d"}) {
        EXPECT_FALSE(ReplyTime::Resolve(text, kNow)) << text;
    }
}

}  // namespace
