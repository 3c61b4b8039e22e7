/*
 * Checks a date type that counts ticks of 100 ns from the first day of year 1, together with its
 * time span type. The tests cover the way from calendar fields to ticks and back, arithmetic with
 * month ends and range limits, text patterns, and comparison. Most are tables of cases run by one
 * loop, with a label in the failure message to tell the rows apart. A DateTime also carries a
 * kind, which arithmetic keeps but equality ignores, so tests that care about it check it
 * separately.
 */
#include "engine/base/DateTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

struct CalendarCase {
    int year, month, day;
    int dayOfWeek;  // 0 = Sunday
    // Counts from 1, so December 31 is 365, or 366 in a leap year.
    int dayOfYear;
};

TEST(DateTimeCalendar, FieldsWeekdayAndDayOfYear) {
    // March 1 shows the leap rule best: 31 + 28 + 1 = 60 in 1900, but 31 + 29 + 1 = 61 in 2000.
    const std::vector<CalendarCase> cases = {
        {1, 1, 1, 1, 1},          // the first day was a Monday
        {1900, 3, 1, 4, 60},      // 1900 is no leap year
        {1970, 1, 1, 4, 1},
        {2000, 3, 1, 3, 61},      // 2000 is one
        {2023, 12, 31, 0, 365},
        {2024, 2, 29, 4, 60},
        {2024, 12, 31, 2, 366},
        {2025, 1, 1, 3, 1},
        {9999, 12, 31, 5, 365},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                     std::to_string(c.day));
        // A time well inside the day shows that the hours do not disturb the date fields, nor the
        // date the hours.
        const DateTime dt(c.year, c.month, c.day, 13, 14, 15);
        EXPECT_EQ(dt.Year(), c.year);
        EXPECT_EQ(dt.Month(), c.month);
        EXPECT_EQ(dt.Day(), c.day);
        EXPECT_EQ(dt.DayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(dt.DayOfYear(), c.dayOfYear);
        EXPECT_EQ(dt.Hour(), 13);
        EXPECT_EQ(dt.Minute(), 14);
        EXPECT_EQ(dt.Second(), 15);
    }
}

TEST(DateTimeCalendar, TicksOfKnownInstants) {
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    // 719162 days of 864,000,000,000 ticks each lie between the first day of year 1 and 1970.
    EXPECT_EQ(DateTime::UnixEpoch().Ticks(), 621'355'968'000'000'000);
    EXPECT_EQ(DateTime::UnixEpoch().Kind(), DateTimeKind::Utc);
    // A millisecond is 10,000 ticks, so the last one ends 9,999 ticks after its start. MaxTicks is
    // therefore itself a valid instant, not one past the end.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks() + 9'999, DateTime::MaxTicks);
}

TEST(DateTimeCalendar, TimeOfDayAndSubSecondParts) {
    // 123 ms are 1,230,000 ticks; with 4,567 more the part below a second is 1,234,567 ticks, of
    // which Millisecond reports only the whole 123.
    const DateTime dt = DateTime(2024, 5, 6, 21, 30, 15, 123).AddTicks(4'567);
    EXPECT_EQ(dt.Millisecond(), 123);
    EXPECT_EQ(dt.SubSecondTicks(), 1'234'567);
    EXPECT_EQ(dt.TimeOfDay(), TimeSpan(21, 30, 15) + TimeSpan(1'234'567));
    EXPECT_EQ(dt.Date(), DateTime(2024, 5, 6));
}

TEST(DateTimeCalendar, DaysInMonthAndLeapYears) {
    struct Case {
        int year, month, days;
    };
    // Century years are leap years only when 400 divides them: 2000 is one, 1900 and 2100 are not.
    const std::vector<Case> cases = {
        {2023, 1, 31}, {2023, 2, 28}, {2024, 2, 29}, {1900, 2, 28}, {2000, 2, 29},
        {2100, 2, 28}, {2023, 4, 30}, {2023, 6, 30}, {2023, 9, 30}, {2023, 11, 30},
        {2023, 12, 31},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateTime::DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
        // The expected answer is read off the row itself, so a leap year may appear in this table
        // only with its February. A row for January 2024 would wrongly expect no leap year.
        EXPECT_EQ(DateTime::IsLeapYear(c.year), c.month == 2 && c.days == 29)
            << c.year << "-" << c.month;
    }
    EXPECT_THROW(DateTime::DaysInMonth(2024, 0), std::out_of_range);
    EXPECT_THROW(DateTime::DaysInMonth(2024, 13), std::out_of_range);
}

TEST(DateTimeArithmetic, AddKeepsKindAndClampsMonthEnds) {
    struct Case {
        const char* name;
        DateTime start;
        // The argument is const, so `auto& d` in the lambdas binds to a const DateTime and each
        // operation must return a new value rather than change the start.
        std::function<DateTime(const DateTime&)> op;
        DateTime expected;
    };
    const DateTime at(2024, 1, 31, 10, 20, 30, DateTimeKind::Local);
    // AddMonths moves the month first and then cuts the day to that month's length: January 31
    // plus 3 months is April 30, while minus 13 months lands in December 2022 and keeps the 31.
    // Fractions are rounded to whole milliseconds, so 0.0005 s becomes 1 ms; unrounded it would
    // print as .000.
    const std::vector<Case> cases = {
        {"Jan 31 + 1 month, leap", at, [](auto& d) { return d.AddMonths(1); },
         DateTime(2024, 2, 29, 10, 20, 30)},
        {"Jan 31 + 1 month", DateTime(2023, 1, 31, 10, 20, 30, DateTimeKind::Local),
         [](auto& d) { return d.AddMonths(1); }, DateTime(2023, 2, 28, 10, 20, 30)},
        {"Jan 31 + 3 months", at, [](auto& d) { return d.AddMonths(3); },
         DateTime(2024, 4, 30, 10, 20, 30)},
        {"Jan 31 - 2 months", at, [](auto& d) { return d.AddMonths(-2); },
         DateTime(2023, 11, 30, 10, 20, 30)},
        {"Jan 31 - 13 months", at, [](auto& d) { return d.AddMonths(-13); },
         DateTime(2022, 12, 31, 10, 20, 30)},
        {"Feb 29 + 1 year", DateTime(2024, 2, 29, 0, 0, 0, DateTimeKind::Local),
         [](auto& d) { return d.AddYears(1); }, DateTime(2025, 2, 28)},
        {"Dec + 1 month", DateTime(2024, 12, 15, 0, 0, 0, DateTimeKind::Local),
         [](auto& d) { return d.AddMonths(1); }, DateTime(2025, 1, 15)},
        {"1.5 days", at, [](auto& d) { return d.AddDays(1.5); }, DateTime(2024, 2, 1, 22, 20, 30)},
        {"-11 hours over midnight", at, [](auto& d) { return d.AddHours(-11); },
         DateTime(2024, 1, 30, 23, 20, 30)},
        {"90 minutes", at, [](auto& d) { return d.AddMinutes(90); },
         DateTime(2024, 1, 31, 11, 50, 30)},
        {"0.0005 s rounds to 1 ms", at, [](auto& d) { return d.AddSeconds(0.0005); },
         DateTime(2024, 1, 31, 10, 20, 30, 1)},
        {"1.4 ms rounds to 1 ms", at, [](auto& d) { return d.AddMilliseconds(1.4); },
         DateTime(2024, 1, 31, 10, 20, 30, 1)},
        {"span", at, [](auto& d) { return d + TimeSpan(1, 0, 0, 1); },
         DateTime(2024, 2, 1, 10, 20, 31)},
    };
    for (const auto& c : cases) {
        const DateTime got = c.op(c.start);
        EXPECT_EQ(got.ToString("yyyy-MM-dd HH:mm:ss.fff"), c.expected.ToString("yyyy-MM-dd HH:mm:ss.fff"))
            << c.name;
        // The expected values have no kind and the text does not show it. Every start value is
        // Local, so every result must be too.
        EXPECT_EQ(got.Kind(), DateTimeKind::Local) << c.name;
    }
}

TEST(DateTimeArithmetic, DateIsMidnightOfTheSameKind) {
    const DateTime utc(2024, 7, 1, 23, 59, 59, 999, DateTimeKind::Utc);
    EXPECT_EQ(utc.Date().Ticks(), DateTime(2024, 7, 1).Ticks());
    EXPECT_EQ(utc.Date().Kind(), DateTimeKind::Utc);
    // Subtracting the date leaves exactly the time of day, milliseconds included.
    EXPECT_EQ(utc - utc.Date(), TimeSpan(23, 59, 59) + TimeSpan(999 * TimeSpan::TicksPerMillisecond));
}

TEST(DateTimeArithmetic, OutOfRangeThrows) {
    const DateTime last(DateTime::MaxTicks);
    const DateTime first(0);
    // `last` and `first` are the two ends of the range, so the smallest step outwards must throw.
    // The braces in int64_t{-1} make sure the tick constructor is the one called.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"year 0", [] { DateTime(0, 1, 1); }},
        {"year 10000", [] { DateTime(10000, 1, 1); }},
        {"month 13", [] { DateTime(2024, 13, 1); }},
        {"day 0", [] { DateTime(2024, 1, 0); }},
        {"Feb 29 of 2023", [] { DateTime(2023, 2, 29); }},
        {"hour 24", [] { DateTime(2024, 1, 1, 24, 0, 0); }},
        {"minute 60", [] { DateTime(2024, 1, 1, 0, 60, 0); }},
        {"second 60", [] { DateTime(2024, 1, 1, 0, 0, 60); }},
        {"millisecond 1000", [] { DateTime(2024, 1, 1, 0, 0, 0, 1000); }},
        {"negative ticks", [] { DateTime(int64_t{-1}); }},
        {"past the last tick", [] { DateTime(DateTime::MaxTicks + 1); }},
        {"last + 1 tick", [&] { last.AddTicks(1); }},
        {"first - 1 day", [&] { first.AddDays(-1); }},
        {"past year 9999", [&] { last.AddMonths(1); }},
        {"before year 1", [&] { first.AddMonths(-1); }},
        {"years before 1", [&] { first.AddYears(-1); }},
    };
    for (const auto& [name, op] : cases) EXPECT_THROW(op(), std::out_of_range) << name;
    // The limits themselves are valid: a step of zero from the last tick is allowed, and the first
    // instant can move forward.
    EXPECT_NO_THROW(last.AddTicks(0));
    EXPECT_EQ(first.AddMonths(12).Year(), 2);
}

TEST(DateTimeFormat, CustomPatterns) {
    const DateTime evening = DateTime(2024, 3, 5, 21, 30, 7).AddTicks(1'234'567);
    const DateTime pastMidnight(2024, 11, 25, 0, 5, 9);
    struct Case {
        // A reference, so each row must name a local that outlives the table. A temporary DateTime
        // written in a row would be gone before the loop reads it.
        const DateTime& when;
        const char* format;
        const char* expected;
    };
    // One letter prints without a leading zero and two letters pad. In the 12-hour clock 21
    // becomes 9 and hour 0 becomes 12. Seven f's print all ticks below the second, fewer print
    // only the leading digits. Quoted or backslashed letters come out as they are, as do
    // characters with no meaning in a pattern.
    const std::vector<Case> cases = {
        {evening, "yyyyMMdd", "20240305"},
        {evening, "yyyy-MM-dd HH:mm:ss", "2024-03-05 21:30:07"},
        {evening, "yyyyMMddhhmm", "202403050930"},  // 12-hour clock: 21 is 09
        {evening, "fffffff", "1234567"},
        {evening, "fff", "123"},
        {evening, "f", "1"},
        {evening, "yy M d H m s", "24 3 5 21 30 7"},
        {evening, "h:mm tt", "9:30 PM"},
        {pastMidnight, "hh:mm t", "12:05 A"},
        {pastMidnight, "HH:mm:ss", "00:05:09"},
        {evening, "yyyy年M月d日", "2024年3月5日"},
        {evening, "'yyyy' \"MM\" \\d", "yyyy MM d"},
        {evening, "HH-mm/ss.", "21-30/07."},
    };
    for (const auto& c : cases) EXPECT_EQ(c.when.ToString(c.format), c.expected) << c.format;
    // Without a pattern the text stops at whole seconds and drops the fraction.
    EXPECT_EQ(evening.ToString(), "2024-03-05 21:30:07");
}

TEST(DateTimeCompare, OrderIgnoresTheKind) {
    const DateTime utc(2024, 1, 1, 8, 0, 0, DateTimeKind::Utc);
    const DateTime local(2024, 1, 1, 8, 0, 0, DateTimeKind::Local);
    // Only the tick counts are compared, with no time zone conversion: 8:00 UTC equals 8:00 local
    // even where they are different instants. Convert both to one kind first when the real order
    // matters.
    EXPECT_EQ(utc, local);
    EXPECT_EQ(utc, utc.WithKind(DateTimeKind::Unspecified));
    EXPECT_LT(utc, local.AddTicks(1));
    EXPECT_GT(local.AddTicks(1), utc);
    // Subtraction ignores the kind in the same way, so the result is the plain 5 minutes between
    // the two clock readings.
    EXPECT_EQ(local.AddMinutes(5) - utc, TimeSpan(0, 5, 0));
    EXPECT_EQ(utc - local.AddMinutes(5), -TimeSpan(0, 5, 0));
}

TEST(TimeSpanTest, FieldsTotalsAndRounding) {
    const TimeSpan span(1, 2, 3, 4);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    // The day counts as 24 hours here, giving 24 + 2 = 26, whereas Hours above returns only the 2
    // left over after whole days.
    EXPECT_DOUBLE_EQ(span.TotalHours(), 26 + 3 / 60.0 + 4 / 3600.0);
    // The sign goes into the field too, so code that prints Hours of a negative span gets the
    // minus sign with it.
    EXPECT_EQ((-span).Hours(), -2);

    struct Case {
        const char* name;
        TimeSpan got;
        int64_t ticks;
    };
    // The factories round to whole milliseconds: 1/60 s is 16.67 ms and becomes 17. Sixty such
    // spans add up to 1.02 s, so frame times should not be summed this way.
    const std::vector<Case> cases = {
        {"1 day", TimeSpan::FromDays(1), TimeSpan::TicksPerDay},
        {"1.5 hours", TimeSpan::FromHours(1.5), 90 * TimeSpan::TicksPerMinute},
        {"-2 minutes", TimeSpan::FromMinutes(-2), -2 * TimeSpan::TicksPerMinute},
        {"1/60 s", TimeSpan::FromSeconds(1.0 / 60), 17 * TimeSpan::TicksPerMillisecond},
        {"0.4 ms", TimeSpan::FromMilliseconds(0.4), 0},
        {"2.6 ms", TimeSpan::FromMilliseconds(2.6), 3 * TimeSpan::TicksPerMillisecond},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got.Ticks(), c.ticks) << c.name;
}

}  // namespace
}  // namespace engine
