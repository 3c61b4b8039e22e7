#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/TimeSpan.h"

namespace engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

// A calendar date and time of day: ticks of 100 ns since 0001-01-01 00:00 and a kind that says
// whether the value is UTC, local wall-clock time or unspecified. Comparisons look at the ticks
// only, never at the kind. Local time is the process time zone (TZ).
class DateTime {
public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default;
    // Throws std::out_of_range for ticks outside 0001-01-01 .. 9999-12-31.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Throws std::out_of_range for a field outside its calendar range.
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    // "Now" comes from the current Clock (see Clock.h), so tests and the virtual clock rule it.
    static DateTime Now();
    static DateTime UtcNow();
    static DateTime Today();
    static DateTime UnixEpoch() { return DateTime(1970, 1, 1, DateTimeKind::Utc); }

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    int64_t Ticks() const { return _ticks; }
    DateTimeKind Kind() const { return _kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(_ticks / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(_ticks / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(_ticks / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const {
        return static_cast<int>(_ticks / TimeSpan::TicksPerMillisecond % 1000);
    }
    // Ticks within the second (0 .. 9 999 999).
    int SubSecondTicks() const { return static_cast<int>(_ticks % TimeSpan::TicksPerSecond); }
    int DayOfWeek() const;  // 0 = Sunday .. 6 = Saturday
    int DayOfYear() const;  // 1 .. 366
    DateTime Date() const;  // midnight of the same day, same kind
    TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }

    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime AddTicks(int64_t ticks) const;
    // Fractions are rounded to the nearest millisecond.
    DateTime AddDays(double days) const;
    DateTime AddHours(double hours) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMilliseconds(double milliseconds) const;
    // The day is clamped to the last day of the resulting month.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    // Unspecified counts as local for ToUniversalTime and as UTC for ToLocalTime. A result past
    // either end of the calendar is clamped to that end.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    DateTime WithKind(DateTimeKind kind) const { return DateTime(_ticks, kind); }
    // The local wall-clock time with no zone mark, so it keeps its hour when the zone changes;
    // a UTC value is turned into local time first.
    DateTime ToWallClock() const {
        return (_kind == DateTimeKind::Utc ? ToLocalTime() : *this)
            .WithKind(DateTimeKind::Unspecified);
    }
    // Offset of the local zone from UTC at this (local) wall-clock time.
    static TimeSpan LocalUtcOffset(const DateTime& local);

    // Custom format patterns: yyyy yy MM M dd d HH H hh h mm m ss s fff… tt, "quoted" or 'quoted'
    // literals, \x escapes; any other character is copied.
    std::string ToString(std::string_view format) const;
    std::string ToString() const { return ToString("yyyy-MM-dd HH:mm:ss"); }

    TimeSpan operator-(const DateTime& o) const { return TimeSpan(_ticks - o._ticks); }
    DateTime operator+(TimeSpan s) const { return Add(s); }
    DateTime operator-(TimeSpan s) const { return Add(-s); }
    bool operator==(const DateTime& o) const { return _ticks == o._ticks; }
    std::strong_ordering operator<=>(const DateTime& o) const { return _ticks <=> o._ticks; }

private:
    void DateParts(int& year, int& month, int& day) const;

    int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

}  // namespace engine
