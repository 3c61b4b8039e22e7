/*
 * Turns the words found in a sentence into one date and time. Resolve lets an offset from now win
 * outright; otherwise DayOf picks a day and the way a past time moves on from it, and the spoken
 * hour is turned into a clock hour and added to that day. If the result lies before now,
 * NextOccurrence steps it forward until it no longer does, except for days marked Stay. The
 * functions keep no state, and an empty result means that the day or the hour is not known.
 */
#include "src/sentence/ReadingResolver.h"

#include <algorithm>

namespace KeltoProject::Sentence {
namespace {

using engine::DateTime;

// A day named by its date but not its hour takes the morning.
constexpr int kDateDefaultHour = 9;
// The widest gap is around a century year that is no leap year: a search from 2097 meets 29
// February only in 2104, the eighth year tried.
constexpr int kYearsToFindADay = 8;  // 2月29日 comes back within them

// Dropping the seconds keeps the current minute from counting as past: "15:00" said at 15:00:30 is
// still today.
DateTime WholeMinute(const DateTime& t) {
    return DateTime(t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(), 0);
}

bool IsWorkday(const DateTime& day) { return day.DayOfWeek() >= 1 && day.DayOfWeek() <= 5; }

DateTime MonthEndOf(const DateTime& anyDay) {
    return DateTime(anyDay.Year(), anyDay.Month(),
                    DateTime::DaysInMonth(anyDay.Year(), anyDay.Month()));
}

// The first month from `from` (itself included) that has `day`, at that day.
DateTime MonthWithDay(DateTime from, int day) {
    // Starting at the 1st makes the month the only thing that changes in the loop. Day 31 asked
    // for in April gives 31 May. The day must be 31 at most, or the loop finds no month; the
    // scanner lets only 1 to 31 through.
    from = DateTime(from.Year(), from.Month(), 1);
    while (DateTime::DaysInMonth(from.Year(), from.Month()) < day) from = from.AddMonths(1);
    return DateTime(from.Year(), from.Month(), day);
}

}  // namespace

ResolvedTime ReadingResolver::Resolve(const SentenceReading& reading, const DateTime& now) {
    const DateTime start = WholeMinute(now);
    if (reading.OffsetMinutes) return {start.AddMinutes(*reading.OffsetMinutes), false};
    const BaseDay base = DayOf(reading, start.Date());
    if (!base.Day) return {};
    const bool numbered = reading.Day == DayKind::Date || reading.Day == DayKind::MonthDay ||
                          reading.Day == DayKind::MonthEnd;
    // A day such as 明天 or 周三 without an hour is not enough for a time, so the result stays empty.
    // Only days named by number or as a month end go on with a default hour.
    if (reading.Hour < 0 && !numbered) return {};
    const int hour = reading.Hour < 0        ? PeriodDefaultHour(reading.Period)
                     : reading.TwentyFourHour ? reading.Hour
                                              : ClockHour(reading.Hour, reading.Period);
    // The hour may be 24 or more, and adding it to the start of the day carries it into the next
    // one: 今天 with 晚上十二点 adds 24 hours and ends at 00:00 tomorrow.
    DateTime when = base.Day->AddHours(hour).AddMinutes(reading.Hour < 0 ? 0 : reading.Minute);
    // An hour said without a part of the day is read on a twelve-hour dial: "八点" at nine in
    // the morning is eight tonight.
    const bool twelveHourDial = reading.Period == DayPeriod::None && !reading.TwentyFourHour &&
                                reading.Hour >= 7 && reading.Hour <= 11;
    if (twelveHourDial && when < start) {
        when = when.AddHours(12);
    }
    // The twelve-hour shift above stays on the named day, so it does not count as a move.
    ResolvedTime resolved{when, false};
    if (base.Next == Rollover::Stay) return resolved;
    while (*resolved.When < start) {
        resolved.When = NextOccurrence(*resolved.When, base.Next, reading);
        resolved.MovedToNext = true;
    }
    // "八点" said at 21:00 goes from 08:00 to 20:00, both past, then to 20:00 tomorrow, and here
    // back to 08:00 tomorrow.
    if (resolved.MovedToNext && twelveHourDial && resolved.When->Hour() >= 12) {
        // Moved on to the next day, the morning hour comes first again.
        resolved.When = resolved.When->AddHours(-12);
        if (*resolved.When < start) resolved.When = resolved.When->AddHours(12);
    }
    return resolved;
}

ReadingResolver::BaseDay ReadingResolver::DayOf(const SentenceReading& reading,
                                                const DateTime& today) {
    switch (reading.Day) {
        case DayKind::None:
            return {today, Rollover::NextDay};
        case DayKind::Relative:
            return {today.AddDays(reading.RelativeDays), Rollover::Stay};
        case DayKind::Weekday: {
            if (reading.WeekOffset < 0) {
                // Days until the weekday comes round, 0 when it is today: Wednesday (3) asked for
                // on a Friday (5) is (3 - 5 + 7) % 7 = 5 days ahead.
                const int ahead = (reading.Weekday - today.DayOfWeek() + 7) % 7;
                return {today.AddDays(ahead), Rollover::NextWeek};
            }
            // Weeks run Monday to Sunday.
            const DateTime monday = today.AddDays(-((today.DayOfWeek() + 6) % 7));
            // The same shift as for `monday` turns Sunday (0) into 6, the end of the week. "下周日"
            // on a Wednesday is 2 days back to Monday, then 7 + 6 on, 11 days ahead.
            const int intoWeek = (reading.Weekday + 6) % 7;
            return {monday.AddDays(7 * reading.WeekOffset + intoWeek), Rollover::Stay};
        }
        case DayKind::Date:
            return DateDay(reading, today);
        case DayKind::MonthDay:
            return MonthDay(reading, today);
        case DayKind::MonthEnd:
            return {MonthEndOf(today.AddMonths(reading.MonthOffset)),
                    reading.MonthOffset == 0 ? Rollover::NextMonthEnd : Rollover::Stay};
        case DayKind::Workday: {
            DateTime day = today;
            while (!IsWorkday(day)) day = day.AddDays(1);
            return {day, Rollover::NextWorkday};
        }
    }
    return {};
}

// A year that was said is the only one tried. Without one the search goes forward from this year:
// 29 February asked for in 2025 gives 2028. If no year tried has the day, the result is empty and
// Resolve returns no time.
ReadingResolver::BaseDay ReadingResolver::DateDay(const SentenceReading& reading,
                                                  const DateTime& today) {
    const int first = reading.Year ? reading.Year : today.Year();
    const int years = reading.Year ? 1 : kYearsToFindADay;
    for (int year = first; year < first + years; ++year) {
        if (year < 1 || year > 9998) break;
        if (reading.DayOfMonth <= DateTime::DaysInMonth(year, reading.Month)) {
            return {DateTime(year, reading.Month, reading.DayOfMonth),
                    reading.Year ? Rollover::Stay : Rollover::NextYear};
        }
    }
    return {};
}

ReadingResolver::BaseDay ReadingResolver::MonthDay(const SentenceReading& reading,
                                                   const DateTime& today) {
    // With no month named, the day may roll on to a later month that has it. A named month is
    // kept, even when its day is past.
    if (!reading.MonthSaid) return {MonthWithDay(today, reading.DayOfMonth), Rollover::NextMonth};
    // "下个月31号" in a shorter month is its last day.
    const DateTime month = DateTime(today.Year(), today.Month(), 1).AddMonths(reading.MonthOffset);
    const int last = DateTime::DaysInMonth(month.Year(), month.Month());
    return {DateTime(month.Year(), month.Month(), std::min(reading.DayOfMonth, last)),
            Rollover::Stay};
}

DateTime ReadingResolver::NextOccurrence(const DateTime& when, Rollover next,
                                         const SentenceReading& reading) {
    const auto timeOfDay = when.TimeOfDay();
    switch (next) {
        case Rollover::Stay:
        case Rollover::NextDay:
            return when.AddDays(1);
        case Rollover::NextWeek:
            return when.AddDays(7);
        case Rollover::NextYear: {
            SentenceReading later = reading;
            later.Year = when.Year() + 1;
            const auto day = DateDay(later, when).Day;
            return day ? *day + timeOfDay : when.AddYears(1);
        }
        case Rollover::NextMonth:
            // The days left in the month plus one lead to the 1st of the next month. From 31
            // January that is 1 day, and since February has no 31st, MonthWithDay goes on to 31
            // March.
            return MonthWithDay(when.Date().AddDays(DateTime::DaysInMonth(when.Year(),
                                                                          when.Month()) -
                                                    when.Day() + 1),
                                reading.DayOfMonth) +
                   timeOfDay;
        case Rollover::NextMonthEnd:
            // The end is worked out anew for the next month, so 30 April moves to 31 May and not
            // to 30 May.
            return MonthEndOf(DateTime(when.Year(), when.Month(), 1).AddMonths(1)) + timeOfDay;
        case Rollover::NextWorkday: {
            // The time of day travels along in `day`; from a Friday this lands on Monday.
            DateTime day = when.AddDays(1);
            while (!IsWorkday(day)) day = day.AddDays(1);
            return day;
        }
    }
    return when.AddDays(1);
}

int ReadingResolver::ClockHour(int hour, DayPeriod period) {
    switch (period) {
        case DayPeriod::None:
            // A bare "三点" is taken as 15:00. The hours 7 to 11 stay as they are, because Resolve
            // decides between morning and evening by comparing them with now.
            return hour >= 1 && hour <= 6 ? hour + 12 : hour;
        case DayPeriod::Morning:
            return hour;
        case DayPeriod::Dawn:
            // "凌晨十二点" is the start of the named day, not its end.
            return hour == 12 ? 0 : hour;
        case DayPeriod::Noon:
            // "中午一点" is 13:00, while 11 and 12 are already right.
            return hour >= 1 && hour <= 4 ? hour + 12 : hour;
        case DayPeriod::Afternoon:
        case DayPeriod::Dusk:
            return hour < 12 ? hour + 12 : hour;
        case DayPeriod::Evening:
        case DayPeriod::Midnight:
            // Twelve at night closes the named day, hence 24 and not 0.
            if (hour == 0 || hour == 12) return 24;
            // The small hours belong to the night that began on the named day: "半夜两点" is 26, two
            // in the morning of the next day.
            if (hour < 6) return hour + 24;
            if (hour < 12) return hour + 12;
            return hour;
    }
    return hour;
}

// Used only when a numbered day or a month end came without an hour: "5号晚上" becomes 20:00.
int ReadingResolver::PeriodDefaultHour(DayPeriod period) {
    switch (period) {
        case DayPeriod::Noon: return 12;
        case DayPeriod::Afternoon: return 15;
        case DayPeriod::Dusk: return 18;
        case DayPeriod::Evening: return 20;
        case DayPeriod::Midnight: return 23;
        case DayPeriod::Dawn: return 6;
        case DayPeriod::None:
        case DayPeriod::Morning: return kDateDefaultHour;
    }
    return kDateDefaultHour;
}

}  // namespace KeltoProject::Sentence
