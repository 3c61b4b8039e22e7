// Our table against ICU's Chinese calendar, an independent peer that computes the calendar from
// its own (less precise) astronomy, in UTC+8 throughout.
#include <gtest/gtest.h>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>
#include <vector>

#include "src/schedule/LunisolarCalendar.h"

namespace KeltoProject::Commons {
namespace {

using engine::DateTime;

// Days on which ICU disagrees with the table. In each case a new moon or a principal solar term
// falls within 20 minutes of midnight, China time; the times are from Meeus' new moon series and
// our VSOP87 solar terms, and the table agrees with the published calendars (Purple Mountain
// Observatory, Hong Kong Observatory).
struct Known {
    DateTime first, last;  // inclusive
    const char* reason;
};
const Known kKnownDifferences[] = {
    {DateTime(1917, 3, 23), DateTime(1917, 5, 20),
     "谷雨 at 00:17 on 21 April (UTC+8) leaves the month from 23 March without a principal "
     "term: 闰二月, not ICU's 闰三月"},
    {DateTime(1922, 6, 25), DateTime(1922, 8, 22),
     "大暑 at 00:19 on 24 July leaves the month from 25 June without one: 闰五月, not 闰六月"},
    {DateTime(1954, 2, 3), DateTime(1954, 3, 4),
     "new moon at 23:55 on 3 February: 春节 is 3 February"},
    {DateTime(1955, 2, 22), DateTime(1955, 3, 23), "new moon at 23:54 on 22 February"},
    {DateTime(1987, 7, 26), DateTime(1987, 9, 22),
     "处暑 at 00:09 on 24 August leaves the month from 26 July without one: 闰六月, not 闰七月"},
    {DateTime(1999, 1, 17), DateTime(1999, 2, 15), "new moon at 23:46 on 17 January"},
    {DateTime(2012, 8, 17), DateTime(2012, 9, 15),
     "new moon at 23:54 on 17 August: 七夕 was 23 August"},
    {DateTime(2018, 11, 7), DateTime(2018, 12, 6), "new moon at 00:02 on 8 November"},
    {DateTime(2027, 2, 6), DateTime(2027, 3, 7),
     "new moon at 23:56 on 6 February: 春节 is 6 February"},
    {DateTime(2030, 2, 2), DateTime(2030, 3, 3),
     "new moon at 00:07 on 3 February: 春节 is 3 February"},
    {DateTime(2070, 3, 12), DateTime(2070, 4, 10), "new moon at 23:51 on 12 March"},
};

bool IsKnown(const DateTime& day) {
    for (const auto& k : kKnownDifferences) {
        if (day >= k.first && day <= k.last) return true;
    }
    return false;
}

TEST(LunarIcuTest, EveryDayAgreesWithIcuExceptTheListedOnes) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> chinese(
        icu::Calendar::createInstance(icu::TimeZone::createTimeZone("Asia/Shanghai"),
                                      icu::Locale("zh_CN@calendar=chinese"), status));
    ASSERT_TRUE(U_SUCCESS(status));
    const double epochDays =
        static_cast<double>(DateTime(1970, 1, 1).Ticks() / engine::TimeSpan::TicksPerDay);

    std::vector<std::string> unexpected;
    int differing = 0, knownDays = 0;
    for (DateTime day = LunisolarCalendar::MinSupportedDateTime();
         day <= LunisolarCalendar::MaxSupportedDateTime(); day = day.AddDays(1)) {
        // Noon in China, as milliseconds since the epoch.
        const double days =
            static_cast<double>(day.Ticks() / engine::TimeSpan::TicksPerDay) - epochDays;
        chinese->setTime((days * 24 + 4) * 3600 * 1000, status);
        const int year = chinese->get(UCAL_EXTENDED_YEAR, status) - 2637;
        const int month = chinese->get(UCAL_MONTH, status) + 1;
        const bool leap = chinese->get(UCAL_IS_LEAP_MONTH, status) != 0;
        const int dayOfMonth = chinese->get(UCAL_DATE, status);
        ASSERT_TRUE(U_SUCCESS(status));

        const auto ours = LunisolarCalendar::FromDateTime(day);
        const int leapMonth = LunisolarCalendar::GetLeapMonth(ours.year);
        const bool ourLeap = leapMonth > 0 && ours.month == leapMonth;
        const int ourMonth = leapMonth > 0 && ours.month >= leapMonth ? ours.month - 1 : ours.month;
        const bool same =
            year == ours.year && month == ourMonth && leap == ourLeap && dayOfMonth == ours.day;
        knownDays += IsKnown(day);
        if (same) {
            EXPECT_FALSE(IsKnown(day)) << day.ToString("yyyy-MM-dd") << " is listed but agrees";
            continue;
        }
        ++differing;
        if (!IsKnown(day)) {
            unexpected.push_back(day.ToString("yyyy-MM-dd") + " ICU " + std::to_string(year) + "/" +
                                 (leap ? "闰" : "") + std::to_string(month) + "/" +
                                 std::to_string(dayOfMonth));
        }
    }
    EXPECT_EQ(differing, knownDays);
    EXPECT_TRUE(unexpected.empty())
        << unexpected.size() << " unexplained, first " << unexpected.front();
}

}  // namespace
}  // namespace KeltoProject::Commons
