#pragma once

#include <stdexcept>

#include "engine/base/DateTime.h"

namespace KeltoProject::Commons {

// The Chinese lunisolar calendar for the lunar years 1901-2100 (Gregorian 1901-02-19 to
// 2101-01-28), from a table of month lengths and leap months. Months are counted with a leap
// month as a month of its own, so a leap year has months 1-13; a leap month that follows month
// n is month n + 1.
class LunisolarCalendar {
  public:
    static constexpr int MinYear = 1901;
    static constexpr int MaxYear = 2100;

    struct LunarDate {
        int year = 0;
        int month = 0;  // 1-13, leap months counted
        int day = 0;    // 1-30
        bool operator==(const LunarDate&) const = default;
    };

    static engine::DateTime MinSupportedDateTime();  // 1901-02-19 00:00
    static engine::DateTime MaxSupportedDateTime();  // 2101-01-28 23:59:59.9999999
    static bool IsSupported(const engine::DateTime& date);

    // Throws std::out_of_range outside the supported dates. Only the date part counts.
    static LunarDate FromDateTime(const engine::DateTime& date);
    // The Gregorian date (00:00, unspecified kind) of a lunar date; throws std::out_of_range.
    static engine::DateTime ToDateTime(int year, int month, int day);

    static int GetYear(const engine::DateTime& date) { return FromDateTime(date).year; }
    static int GetMonth(const engine::DateTime& date) { return FromDateTime(date).month; }
    static int GetDayOfMonth(const engine::DateTime& date) { return FromDateTime(date).day; }
    // 0 when the year has none. Throws std::out_of_range for a year outside 1901-2100.
    static int GetLeapMonth(int year);
    static int GetMonthsInYear(int year) { return GetLeapMonth(year) ? 13 : 12; }
    // 29 or 30; throws std::out_of_range for a month the year does not have.
    static int GetDaysInMonth(int year, int month);
    // 1-60 of the date's lunar year (1 = 甲子, as 1984).
    static int GetSexagenaryYear(const engine::DateTime& date);
    static int GetCelestialStem(int sexagenaryYear) { return (sexagenaryYear - 1) % 10 + 1; }
    static int GetTerrestrialBranch(int sexagenaryYear) { return (sexagenaryYear - 1) % 12 + 1; }
};

}  // namespace KeltoProject::Commons
