/*
 * Compares LocalTimeStamps::ToTimeStamp with CommonUtils::ToTimeStamp, the reference, over several
 * zones, dates and kinds. The zone changes between passes with no reset call, so a cached offset
 * from the previous zone would show up as a mismatch.
 */
#include "src/models/LocalTimeStamps.h"

#include <gtest/gtest.h>

#include "src/core/CommonUtils.h"
#include "tests/src/core/TestSupport.h"

namespace KeltoProject::Models {
namespace {

using engine::DateTime;
using engine::DateTimeKind;

// The cached conversion must give exactly what the exact one gives, also around offset
// changes and after the zone setting changes.
TEST(LocalTimeStampsTest, MatchesTheExactConversionInEveryZone) {
    for (const char* zone : {"Asia/Shanghai", "America/New_York", "Europe/London", "UTC"}) {
        Testing::ScopedTimeZone tz(zone);
        for (const DateTime day :
             {DateTime(2025, 3, 9), DateTime(2025, 11, 2), DateTime(2025, 3, 30),
              DateTime(1988, 4, 10), DateTime(2025, 7, 1)}) {
            // Runs from 23:00 the day before to just under 48 hours after midnight in 7-minute
            // steps. The extra ticks add a fraction of a second, negative before midnight, so
            // rounding must agree as well.
            for (int minutes = -60; minutes < 48 * 60; minutes += 7) {
                for (const auto kind :
                     {DateTimeKind::Unspecified, DateTimeKind::Local, DateTimeKind::Utc}) {
                    const DateTime t =
                        day.AddMinutes(minutes).AddTicks(minutes * 1234).WithKind(kind);
                    ASSERT_EQ(LocalTimeStamps::ToTimeStamp(t), Commons::CommonUtils::ToTimeStamp(t))
                        << zone << " " << t.ToString("yyyy-MM-dd HH:mm:ss.fffffff");
                }
            }
        }
    }
    // The two ends of the DateTime range, plus a wall time one second before 1970.
    for (const DateTime edge :
         {DateTime(), DateTime(DateTime::MaxTicks), DateTime(1969, 12, 31, 23, 59, 59)}) {
        EXPECT_EQ(LocalTimeStamps::ToTimeStamp(edge), Commons::CommonUtils::ToTimeStamp(edge));
    }
}

}  // namespace
}  // namespace KeltoProject::Models
