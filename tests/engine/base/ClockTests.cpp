/*
 * Checks a clock that tests can set and move, and how DateTime's Now, UtcNow and Today follow
 * whichever clock is installed. The installed clock is shared by the whole process, so each test
 * puts the system clock back before it ends. A fixed time zone, eight hours ahead of UTC, makes
 * the local results the same on every machine.
 */
#include "engine/base/Clock.h"

#include <gtest/gtest.h>

#include "tests/engine/base/TestSupport.h"

namespace engine {
namespace {

TEST(VirtualClockTest, SetAndAdvance) {
    test::ScopedTimeZone zone("Asia/Shanghai");
    VirtualClock clock(DateTime(2024, 5, 1, 9, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(clock.UtcNow(), DateTime(2024, 5, 1, 9, 0, 0));
    // DateTime equality ignores the kind, so the kind needs its own check.
    EXPECT_EQ(clock.UtcNow().Kind(), DateTimeKind::Utc);

    clock.Advance(TimeSpan(1, 0, 0, 30));
    EXPECT_EQ(clock.UtcNow(), DateTime(2024, 5, 2, 9, 0, 30));

    // A local wall-clock time is stored as the UTC instant it names.
    clock.Set(DateTime(2024, 5, 1, 8, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(clock.UtcNow(), DateTime(2024, 5, 1, 0, 0, 0));
    EXPECT_EQ(clock.UtcNow().Kind(), DateTimeKind::Utc);
}

TEST(ClockCurrent, NowFollowsTheInstalledClock) {
    test::ScopedTimeZone zone("Asia/Shanghai");
    VirtualClock outer(DateTime(2024, 5, 1, 0, 0, 0, DateTimeKind::Utc));
    {
        ScopedClock useOuter(outer);
        EXPECT_EQ(&Clock::Current(), &outer);
        EXPECT_EQ(DateTime::UtcNow(), DateTime(2024, 5, 1));
        EXPECT_EQ(DateTime::Now(), DateTime(2024, 5, 1, 8, 0, 0));
        EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
        EXPECT_EQ(DateTime::Today(), DateTime(2024, 5, 1));

        // 16:00 UTC is midnight in Shanghai, so Today moves to May 2 while the UTC date is still
        // May 1.
        outer.Advance(TimeSpan(16, 0, 0));
        EXPECT_EQ(DateTime::Now(), DateTime(2024, 5, 2, 0, 0, 0));
        EXPECT_EQ(DateTime::Today(), DateTime(2024, 5, 2));

        VirtualClock inner(DateTime(2030, 1, 1, DateTimeKind::Utc));
        {
            ScopedClock useInner(inner);
            EXPECT_EQ(DateTime::UtcNow(), DateTime(2030, 1, 1));
        }
        // Leaving the inner scope brings back the clock installed before it, not the system clock.
        EXPECT_EQ(&Clock::Current(), &outer);
    }
    // Back on the system clock.
    EXPECT_NE(dynamic_cast<SystemClock*>(&Clock::Current()), nullptr);
    EXPECT_GT(DateTime::UtcNow(), DateTime(2024, 1, 1));
}

TEST(ClockCurrent, SetCurrentNullRestoresTheSystemClock) {
    VirtualClock clock;
    Clock::SetCurrent(&clock);
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2025, 1, 1));
    // This must come before `clock` goes out of scope, or the shared pointer would be left on a
    // dead local.
    Clock::SetCurrent(nullptr);
    EXPECT_NE(dynamic_cast<SystemClock*>(&Clock::Current()), nullptr);
}

}  // namespace
}  // namespace engine
