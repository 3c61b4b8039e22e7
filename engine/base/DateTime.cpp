/*
 * Does calendar arithmetic on a count of 100 ns ticks since 0001-01-01, paired with a kind that
 * says whether it is UTC or local. Constructors check their input and turn it into ticks; the date
 * fields are worked out again from the day number whenever they are asked for. Conversions between
 * UTC and local time take the offset from the C library's time zone, and the current time comes
 * from the installed Clock.
 */
#include "engine/base/DateTime.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include "engine/base/Clock.h"

namespace engine {
namespace {

constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

// Days since 0001-01-01 of a proleptic Gregorian date (after H. Hinnant's civil algorithms).
int64_t DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, which puts the leap day at the very end; January and February
    // therefore belong to the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Five months from March on have 153 days, and this formula spreads them as 31, 30, 31, 30,
    // 31: April 1 gives 31.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    // For 1970-01-01 the shifted year is 1969, so era is 4, yoe 369, doy 306 and doe 135080;
    // 584388 + 135080 - 306 makes 719162 days.
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;  // 306: days from 0000-03-01 to 0001-01-01
}

// The inverse of DaysFromCivil, with the same years starting in March.
void CivilFromDays(int64_t days, int& year, int& month, int& day) {
    const int64_t z = days + 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The corrections take out the leap days before dividing by 365. Day 1460 is the leap day that
    // closes year 3; undivided by them it would give 1460 / 365 = 4, with them it is 1459 / 365 =
    // 3.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts from March as 0, so 10 and 11 are January and February, which move to the next
    // year below.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

int64_t CheckedTicks(int64_t ticks) {
    if (ticks < 0 || ticks > DateTime::MaxTicks) throw std::out_of_range("DateTime out of range");
    return ticks;
}

// A conversion past either end of the calendar stops at that end instead of throwing, so the
// default value (0001-01-01) converts safely east of UTC.
int64_t ClampedTicks(int64_t ticks) { return std::clamp<int64_t>(ticks, 0, DateTime::MaxTicks); }

int64_t DateTicks(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DateTime::DaysInMonth(year, month)) {
        throw std::out_of_range("DateTime: invalid date");
    }
    return DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay;
}

int64_t TimeTicks(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0 || millisecond > 999) {
        throw std::out_of_range("DateTime: invalid time of day");
    }
    return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
           second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

// Rounds to whole milliseconds, halves away from zero: adding 1.5 ms adds 2 ms, and -1.5 ms takes
// 2 away.
int64_t RoundedTicks(double value, int64_t scaleTicks) {
    const double ms = value * (static_cast<double>(scaleTicks) / TimeSpan::TicksPerMillisecond);
    return static_cast<int64_t>(std::llround(ms)) * TimeSpan::TicksPerMillisecond;
}

// Plain division rounds toward zero, which would put a moment half a second before 1970 into
// second 0 instead of second -1.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Offset of the process time zone from UTC at the given UTC instant.
int64_t OffsetAtUtc(int64_t utcTicks) {
    const time_t t = static_cast<time_t>(FloorDiv(utcTicks - UnixEpochTicks, TimeSpan::TicksPerSecond));
    tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff * TimeSpan::TicksPerSecond;
}

// Offset of the process time zone from UTC at the given local wall-clock time. A wall time the
// clocks pass twice (set back, or a mean time giving way to the standard) takes the later
// offset every time: mktime's own pick there depends on what it was asked before.
int64_t OffsetAtLocal(int64_t localTicks) {
    const int64_t day = TimeSpan::TicksPerDay;
    // An offset is right only if the UTC time it leads to really has that offset in the zone.
    const auto fits = [localTicks](int64_t offset) {
        const int64_t utc = localTicks - offset;
        return utc >= 0 && utc <= DateTime::MaxTicks && OffsetAtUtc(utc) == offset;
    };
    if (localTicks > day && localTicks < DateTime::MaxTicks - day) {
        // The offsets a day to either side are those before and after a nearby change. If +2 h
        // gives way to +1 h at 01:00 UTC, the wall time 02:30 fits both; +1 h is tried first and
        // wins.
        const int64_t later = OffsetAtUtc(localTicks + day), earlier = OffsetAtUtc(localTicks - day);
        if (fits(later)) return later;
        if (fits(earlier)) return earlier;
    }
    // Reached for wall times that the clocks skip, where neither offset fits, and within a day of
    // the calendar's ends, where the probes above could leave the valid range.
    const DateTime dt(localTicks);
    tm fields{};
    fields.tm_year = dt.Year() - 1900;
    fields.tm_mon = dt.Month() - 1;
    fields.tm_mday = dt.Day();
    fields.tm_hour = dt.Hour();
    fields.tm_min = dt.Minute();
    fields.tm_sec = dt.Second();
    // Minus one leaves it to mktime to find out whether summer time applies.
    fields.tm_isdst = -1;
    const time_t t = mktime(&fields);
    // The wall time counted as if it were UTC, minus the true UTC seconds, is the offset. Both
    // sides are in whole seconds, so the fraction does not leak into it.
    const int64_t localSeconds = FloorDiv(localTicks - UnixEpochTicks, TimeSpan::TicksPerSecond);
    return (localSeconds - static_cast<int64_t>(t)) * TimeSpan::TicksPerSecond;
}

void AppendNumber(std::string& out, int value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : _ticks(CheckedTicks(ticks)), _kind(kind) {}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : _ticks(DateTicks(year, month, day)), _kind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second,
                   DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second,
                   int millisecond, DateTimeKind kind)
    : _ticks(DateTicks(year, month, day) + TimeTicks(hour, minute, second, millisecond)),
      _kind(kind) {}

DateTime DateTime::Now() { return Clock::Current().UtcNow().ToLocalTime(); }
DateTime DateTime::UtcNow() { return Clock::Current().UtcNow(); }
DateTime DateTime::Today() { return Now().Date(); }

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) throw std::out_of_range("DaysInMonth: month must be 1..12");
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

void DateTime::DateParts(int& year, int& month, int& day) const {
    CivilFromDays(_ticks / TimeSpan::TicksPerDay, year, month, day);
}

int DateTime::Year() const {
    int y, m, d;
    DateParts(y, m, d);
    return y;
}

int DateTime::Month() const {
    int y, m, d;
    DateParts(y, m, d);
    return m;
}

int DateTime::Day() const {
    int y, m, d;
    DateParts(y, m, d);
    return d;
}

int DateTime::DayOfWeek() const {
    // Sunday is 0: day number 0 gives 1, for Monday.
    return static_cast<int>((_ticks / TimeSpan::TicksPerDay + 1) % 7);  // 0001-01-01 was a Monday
}

int DateTime::DayOfYear() const {
    return static_cast<int>(_ticks / TimeSpan::TicksPerDay - DaysFromCivil(Year(), 1, 1)) + 1;
}

DateTime DateTime::Date() const {
    return DateTime(_ticks - _ticks % TimeSpan::TicksPerDay, _kind);
}

// The sum is checked by the constructor, which throws past either end. The kind stays and no
// offset is looked up, so hours added to a local time move the wall clock even across a clock
// change.
DateTime DateTime::AddTicks(int64_t ticks) const { return DateTime(_ticks + ticks, _kind); }
DateTime DateTime::AddDays(double v) const { return AddTicks(RoundedTicks(v, TimeSpan::TicksPerDay)); }
DateTime DateTime::AddHours(double v) const { return AddTicks(RoundedTicks(v, TimeSpan::TicksPerHour)); }
DateTime DateTime::AddMinutes(double v) const {
    return AddTicks(RoundedTicks(v, TimeSpan::TicksPerMinute));
}
DateTime DateTime::AddSeconds(double v) const {
    return AddTicks(RoundedTicks(v, TimeSpan::TicksPerSecond));
}
DateTime DateTime::AddMilliseconds(double v) const {
    return AddTicks(RoundedTicks(v, TimeSpan::TicksPerMillisecond));
}

DateTime DateTime::AddMonths(int months) const {
    int y, m, d;
    DateParts(y, m, d);
    // Months are counted from year 0. One month after 2024-01-31 is 24289, which splits into year
    // 2024 and month 2, and the day is cut to 29.
    const int total = y * 12 + (m - 1) + months;
    const int ny = total / 12;
    const int nm = total % 12 + 1;
    // Has to come before DaysInMonth, since a negative total would give a month outside 1 to 12.
    if (total < 12 || ny > 9999) throw std::out_of_range("AddMonths: result out of range");
    const int nd = std::min(d, DaysInMonth(ny, nm));
    return DateTime(DateTicks(ny, nm, nd) + _ticks % TimeSpan::TicksPerDay, _kind);
}

DateTime DateTime::AddYears(int years) const { return AddMonths(years * 12); }

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) return *this;
    return DateTime(ClampedTicks(_ticks - OffsetAtLocal(_ticks)), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) return *this;
    // Any kind but Local is read as UTC here, whereas ToUniversalTime reads any kind but Utc as
    // local.
    return DateTime(ClampedTicks(_ticks + OffsetAtUtc(_ticks)), DateTimeKind::Local);
}

TimeSpan DateTime::LocalUtcOffset(const DateTime& local) {
    return TimeSpan(OffsetAtLocal(local.Ticks()));
}

std::string DateTime::ToString(std::string_view format) const {
    int y, mo, d;
    DateParts(y, mo, d);
    std::string out;
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        // A run of the same letter is one field, and its length sets the padding: for May, "M"
        // gives 5 and "MM" gives 05.
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        switch (c) {
            case 'y': AppendNumber(out, run <= 2 ? y % 100 : y, static_cast<int>(run)); break;
            case 'M': AppendNumber(out, mo, static_cast<int>(std::min<size_t>(run, 2))); break;
            case 'd': AppendNumber(out, d, static_cast<int>(std::min<size_t>(run, 2))); break;
            case 'H': AppendNumber(out, Hour(), static_cast<int>(std::min<size_t>(run, 2))); break;
            case 'h': {
                // Midnight and noon both show as 12.
                const int h12 = Hour() % 12 == 0 ? 12 : Hour() % 12;
                AppendNumber(out, h12, static_cast<int>(std::min<size_t>(run, 2)));
                break;
            }
            case 'm': AppendNumber(out, Minute(), static_cast<int>(std::min<size_t>(run, 2))); break;
            case 's': AppendNumber(out, Second(), static_cast<int>(std::min<size_t>(run, 2))); break;
            case 'f': {
                std::string frac;
                AppendNumber(frac, SubSecondTicks(), 7);
                // Digits are cut off, not rounded: 9999999 ticks with "fff" give 999.
                out += frac.substr(0, std::min<size_t>(run, 7));
                break;
            }
            case 't': out += Hour() < 12 ? (run == 1 ? "A" : "AM") : (run == 1 ? "P" : "PM"); break;
            case '"':
            case '\'': {
                const size_t end = format.find(c, i + 1);
                // A quote that is never closed takes in the rest of the format.
                const size_t stop = end == std::string_view::npos ? format.size() : end;
                out += format.substr(i + 1, stop - i - 1);
                i = stop + 1;
                // The position has already been moved past the literal, so adding the run length
                // as well would skip text.
                continue;
            }
            case '\\':
                if (i + 1 < format.size()) out += format[i + 1];
                i += 2;
                continue;
            default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}

}  // namespace engine
