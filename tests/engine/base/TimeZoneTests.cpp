#include <gtest/gtest.h>

#include <vector>

#include "engine/base/DateTime.h"
#include "tests/engine/base/TestSupport.h"

namespace engine {
namespace {

using test::ScopedTimeZone;

struct ZoneCase {
    const char* what;
    DateTime utc;
    DateTime local;  // the wall clock at that instant
    int offsetHours;
};

void ExpectBothWays(const std::vector<ZoneCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DateTime local = c.utc.ToLocalTime();
        EXPECT_EQ(local.ToString(), c.local.ToString());
        EXPECT_EQ(local.Kind(), DateTimeKind::Local);
        const DateTime back = c.local.WithKind(DateTimeKind::Local).ToUniversalTime();
        EXPECT_EQ(back.ToString(), c.utc.ToString());
        EXPECT_EQ(back.Kind(), DateTimeKind::Utc);
        EXPECT_EQ(DateTime::LocalUtcOffset(c.local), TimeSpan(c.offsetHours, 0, 0));
    }
}

TEST(TimeZone, ShanghaiIsEightHoursAheadAllYear) {
    ScopedTimeZone zone("Asia/Shanghai");
    ExpectBothWays({
        {"winter", DateTime(2024, 1, 15, 0, 0, 0, DateTimeKind::Utc), DateTime(2024, 1, 15, 8, 0, 0), 8},
        {"summer", DateTime(2024, 7, 15, 20, 30, 0, DateTimeKind::Utc), DateTime(2024, 7, 16, 4, 30, 0), 8},
        {"new year", DateTime(2024, 12, 31, 16, 0, 0, DateTimeKind::Utc), DateTime(2025, 1, 1), 8},
    });
}

TEST(TimeZone, NewYorkFollowsDaylightSaving) {
    ScopedTimeZone zone("America/New_York");
    ExpectBothWays({
        {"standard time", DateTime(2024, 1, 15, 17, 0, 0, DateTimeKind::Utc), DateTime(2024, 1, 15, 12, 0, 0), -5},
        {"daylight time", DateTime(2024, 7, 15, 16, 0, 0, DateTimeKind::Utc), DateTime(2024, 7, 15, 12, 0, 0), -4},
        {"last minute before spring forward", DateTime(2024, 3, 10, 6, 59, 0, DateTimeKind::Utc),
         DateTime(2024, 3, 10, 1, 59, 0), -5},
        {"first minute after spring forward", DateTime(2024, 3, 10, 7, 0, 0, DateTimeKind::Utc),
         DateTime(2024, 3, 10, 3, 0, 0), -4},
        {"day after fall back", DateTime(2024, 11, 4, 17, 0, 0, DateTimeKind::Utc),
         DateTime(2024, 11, 4, 12, 0, 0), -5},
    });
    // 01:30 happens twice on the night the clocks fall back; both instants read 01:30.
    EXPECT_EQ(DateTime(2024, 11, 3, 5, 30, 0, DateTimeKind::Utc).ToLocalTime().ToString("HH:mm"), "01:30");
    EXPECT_EQ(DateTime(2024, 11, 3, 6, 30, 0, DateTimeKind::Utc).ToLocalTime().ToString("HH:mm"), "01:30");
}

// A wall time the clocks pass twice takes the later offset every time, whatever was asked just
// before it: a saved local time must read back to the same offset.
TEST(TimeZone, AWallTimeSeenTwiceAlwaysTakesTheLaterOffset) {
    ScopedTimeZone zone("America/New_York");
    const DateTime twice(2024, 11, 3, 1, 30, 0);
    for (const DateTime& before : {DateTime(2024, 7, 15, 12, 0, 0), DateTime(2024, 1, 15, 12, 0, 0),
                                   DateTime(2024, 11, 3, 0, 30, 0), DateTime(2024, 11, 3, 2, 30, 0)}) {
        SCOPED_TRACE(before.ToString());
        DateTime::LocalUtcOffset(before);
        EXPECT_EQ(DateTime::LocalUtcOffset(twice), TimeSpan(-5, 0, 0));
    }
}

TEST(TimeZone, KindDecidesWhatConverts) {
    ScopedTimeZone zone("Asia/Shanghai");
    const DateTime wall(2024, 6, 1, 8, 0, 0);
    // Unspecified reads as local on the way to UTC and as UTC on the way to local.
    EXPECT_EQ(wall.ToUniversalTime().Hour(), 0);
    EXPECT_EQ(wall.ToLocalTime().Hour(), 16);
    // Already there: nothing moves.
    EXPECT_EQ(wall.WithKind(DateTimeKind::Utc).ToUniversalTime().Hour(), 8);
    EXPECT_EQ(wall.WithKind(DateTimeKind::Local).ToLocalTime().Hour(), 8);
}

TEST(TimeZone, AWallClockValueHasTheLocalFieldsAndNoKind) {
    ScopedTimeZone zone("Asia/Shanghai");
    for (const DateTime& t : {DateTime(2025, 3, 5, 6, 30, 0, DateTimeKind::Utc),
                              DateTime(2025, 3, 5, 14, 30, 0, DateTimeKind::Local),
                              DateTime(2025, 3, 5, 14, 30, 0)}) {
        const DateTime wall = t.ToWallClock();
        EXPECT_EQ(wall.ToString(), "2025-03-05 14:30:00") << t.ToString();
        EXPECT_EQ(wall.Kind(), DateTimeKind::Unspecified) << t.ToString();
    }
}

TEST(TimeZone, ConversionAtTheEndsOfTheCalendarClamps) {
    ScopedTimeZone zone("Asia/Shanghai");
    // The default value is 0001-01-01; turning it into UTC must not throw.
    const DateTime first = DateTime().WithKind(DateTimeKind::Local).ToUniversalTime();
    EXPECT_EQ(first.Ticks(), 0);
    EXPECT_EQ(first.Kind(), DateTimeKind::Utc);
    const DateTime last = DateTime(DateTime::MaxTicks, DateTimeKind::Utc).ToLocalTime();
    EXPECT_EQ(last.Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(last.Kind(), DateTimeKind::Local);
}

}  // namespace
}  // namespace engine
