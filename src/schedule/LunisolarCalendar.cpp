/*
 * Converts dates to and from the Chinese lunar calendar using one packed number for each lunar
 * year. The first lookup unpacks them into month lengths, leap positions and year starts, and
 * later calls share that unchanging layout. A date is converted by searching the year starts and
 * walking the months; the way back adds the month lengths up. Months are numbered in counted
 * order, so a year with a leap month has 13, and the months after it stand one above their
 * traditional number.
 */
#include "src/schedule/LunisolarCalendar.h"

#include <algorithm>
#include <array>
#include <string>

namespace KeltoProject::Commons {
namespace {

using engine::DateTime;
using engine::TimeSpan;

constexpr int kYears = LunisolarCalendar::MaxYear - LunisolarCalendar::MinYear + 1;

// One entry a lunar year from 1901: bits 15..4 say whether months 1..12 have 30 days (bit 15
// is month 1), bits 3..0 give the month a leap month follows (0: none) and bit 16 whether that
// leap month has 30 days. The figures are those of the published calendars (Purple Mountain
// Observatory, Hong Kong Observatory); where a new moon or a principal term falls within
// minutes of midnight they were checked against our own ephemeris (see the tests).
constexpr std::array<uint32_t, kYears> kYearInfo = {
    0x04ae0, 0x0a570, 0x054d5, 0x0d260, 0x0d950, 0x16554, 0x056a0, 0x09ad0, 0x055d2,  // 1901
    0x04ae0, 0x0a5b6, 0x0a4d0, 0x0d250, 0x1d255, 0x0b540, 0x0d6a0, 0x0ada2, 0x095b0, 0x14977,
    0x04970, 0x0a4b0, 0x0b4b5, 0x06a50, 0x06d40, 0x1ab54, 0x02b60, 0x09570, 0x052f2, 0x04970,
    0x06566, 0x0d4a0, 0x0ea50, 0x16a95, 0x05ad0, 0x02b60, 0x186e3, 0x092e0, 0x1c8d7, 0x0c950,
    0x0d4a0, 0x1d8a6, 0x0b550, 0x056a0, 0x1a5b4, 0x025d0, 0x092d0, 0x0d2b2, 0x0a950, 0x0b557,
    0x06ca0, 0x0b550, 0x15355, 0x04da0, 0x0a5b0, 0x14573, 0x052b0, 0x0a9a8, 0x0e950, 0x06aa0,
    0x0aea6, 0x0ab50, 0x04b60, 0x0aae4, 0x0a570, 0x05260, 0x0f263, 0x0d950, 0x05b57, 0x056a0,
    0x096d0, 0x04dd5, 0x04ad0, 0x0a4d0, 0x0d4d4, 0x0d250, 0x0d558, 0x0b540, 0x0b6a0, 0x195a6,
    0x095b0, 0x049b0, 0x0a974, 0x0a4b0, 0x0b27a, 0x06a50, 0x06d40, 0x0af46, 0x0ab60, 0x09570,
    0x04af5, 0x04970, 0x064b0, 0x074a3, 0x0ea50, 0x06b58, 0x05ac0, 0x0ab60, 0x096d5, 0x092e0,
    0x0c960, 0x0d954, 0x0d4a0, 0x0da50, 0x07552, 0x056a0, 0x0abb7, 0x025d0, 0x092d0, 0x0cab5,
    0x0a950, 0x0b4a0, 0x0baa4, 0x0ad50, 0x055d9, 0x04ba0, 0x0a5b0, 0x15176, 0x052b0, 0x0a930,
    0x07954, 0x06aa0, 0x0ad50, 0x05b52, 0x04b60, 0x0a6e6, 0x0a4e0, 0x0d260, 0x0ea65, 0x0d530,
    0x05aa0, 0x076a3, 0x096d0, 0x04afb, 0x04ad0, 0x0a4d0, 0x1d0b6, 0x0d250, 0x0d520, 0x0dd45,
    0x0b5a0, 0x056d0, 0x055b2, 0x049b0, 0x0a577, 0x0a4b0, 0x0aa50, 0x1b255, 0x06d20, 0x0ada0,
    0x14b63, 0x09370, 0x049f8, 0x04970, 0x064b0, 0x168a6, 0x0ea50, 0x06b20, 0x1a6c4, 0x0aae0,
    0x092e0, 0x0d2e3, 0x0c960, 0x0d557, 0x0d4a0, 0x0da50, 0x05d55, 0x056a0, 0x0a6d0, 0x055d4,
    0x052d0, 0x0a9b8, 0x0a950, 0x0b4a0, 0x0b6a6, 0x0ad50, 0x055a0, 0x0aba4, 0x0a5b0, 0x052b0,
    0x0b273, 0x06930, 0x07337, 0x06aa0, 0x0ad50, 0x14b55, 0x04b60, 0x0a570, 0x054e4, 0x0d160,
    0x0e968, 0x0d520, 0x0daa0, 0x16aa6, 0x056d0, 0x04ae0, 0x0a9d4, 0x0a2d0, 0x0d150, 0x0f252,
    0x0d520,  // 2100
};
// A list that is too short would compile, with zeros filling the end of the array; this catches
// it, while too many entries fail by themselves.
static_assert(kYearInfo.back() != 0, "one entry for every lunar year 1901-2100");

// Month lengths in counted order (leap month in its place) and the first day of each year,
// as days since 0001-01-01.
struct Layout {
    // Room for 13 months; in a year without a leap month the last slot stays 0 and `months` is 12.
    std::array<std::array<uint8_t, 13>, kYears> monthDays{};
    std::array<uint8_t, kYears> months{};
    std::array<uint8_t, kYears> leapMonth{};  // counted number, 0 for none
    // The extra last element is the day after the final lunar year, so that year has an upper end
    // in searches too.
    std::array<int32_t, kYears + 1> yearStart{};
};

// The whole-number division drops the time of day, so every moment of a day gives the same index.
int DayIndex(const DateTime& date) {
    return static_cast<int>(date.Ticks() / TimeSpan::TicksPerDay);
}

Layout MakeLayout() {
    Layout layout;
    int day = DayIndex(DateTime(1901, 2, 19));
    for (int i = 0; i < kYears; ++i) {
        const uint32_t info = kYearInfo[i];
        const int leapAfter = static_cast<int>(info & 0xf);
        int count = 0;
        layout.yearStart[i] = day;
        for (int m = 1; m <= 12; ++m) {
            // The mask moves from bit 15 for month 1 (0x10000 >> 1 = 0x8000) down to bit 4 for
            // month 12.
            layout.monthDays[i][count++] = (info & (0x10000u >> m)) ? 30 : 29;
            // The leap month goes in straight after the month it follows. For 4, `count` is 4
            // here, so the counted number is 5 and the length lands in slot 4. A value of 0
            // matches no month.
            if (m == leapAfter) {
                layout.leapMonth[i] = static_cast<uint8_t>(count + 1);
                layout.monthDays[i][count++] = (info & 0x10000u) ? 30 : 29;
            }
        }
        layout.months[i] = static_cast<uint8_t>(count);
        // Each year starts where the one before ends, so a wrong length in one entry would shift
        // all the years after it.
        for (int m = 0; m < count; ++m) day += layout.monthDays[i][m];
    }
    layout.yearStart[kYears] = day;
    return layout;
}

const Layout& TheLayout() {
    // Built once on first use; C++ guarantees that a local static is initialised only once, even
    // with several threads.
    static const Layout layout = MakeLayout();
    return layout;
}

// Lookups by year go through this range check before they index the layout.
int YearIndex(int year) {
    if (year < LunisolarCalendar::MinYear || year > LunisolarCalendar::MaxYear) {
        throw std::out_of_range("lunar year " + std::to_string(year) + " is outside 1901-2100");
    }
    return year - LunisolarCalendar::MinYear;
}

}  // namespace

DateTime LunisolarCalendar::MinSupportedDateTime() {
    return DateTime(1901, 2, 19);
}

DateTime LunisolarCalendar::MaxSupportedDateTime() {
    // The last tick of 2101-01-28, so any time on the final day is still accepted.
    return DateTime(2101, 1, 29).AddTicks(-1);
}

bool LunisolarCalendar::IsSupported(const DateTime& date) {
    return date >= MinSupportedDateTime() && date <= MaxSupportedDateTime();
}

LunisolarCalendar::LunarDate LunisolarCalendar::FromDateTime(const DateTime& date) {
    if (!IsSupported(date)) {
        throw std::out_of_range("date " + date.ToString("yyyy-MM-dd") +
                                " is outside the lunar calendar (1901-02-19 to 2101-01-28)");
    }
    const Layout& layout = TheLayout();
    const int day = DayIndex(date);
    // Finds the first year that starts after the day; the one before it holds the day. A new
    // year's day equals its own year's start and so falls in the new year. The range check above
    // keeps the index from going below 0.
    const auto next = std::upper_bound(layout.yearStart.begin(), layout.yearStart.end(), day);
    const int i = static_cast<int>(next - layout.yearStart.begin()) - 1;
    // Days since the lunar new year, from 0. If the first two months have 29 and 30 days, offset
    // 35 becomes 6 in the second, which is returned as month 2, day 7.
    int offset = day - layout.yearStart[i];
    int month = 0;
    while (offset >= layout.monthDays[i][month]) offset -= layout.monthDays[i][month++];
    return {MinYear + i, month + 1, offset + 1};
}

DateTime LunisolarCalendar::ToDateTime(int year, int month, int day) {
    const Layout& layout = TheLayout();
    const int i = YearIndex(year);
    // This checks the month as well: GetDaysInMonth throws when the year has no such month, before
    // the loop below relies on it.
    if (day < 1 || day > GetDaysInMonth(year, month)) {
        throw std::out_of_range("lunar day " + std::to_string(day) + " does not exist");
    }
    int start = layout.yearStart[i];
    for (int m = 0; m < month - 1; ++m) start += layout.monthDays[i][m];
    // Widened to 64 bits before multiplying, since the tick count is far beyond an int. The result
    // is midnight.
    return DateTime(static_cast<int64_t>(start + day - 1) * TimeSpan::TicksPerDay);
}

// Gives the leap month's counted number, not the month it follows: 5 for a leap month after month
// 4, and 0 for none.
int LunisolarCalendar::GetLeapMonth(int year) {
    return TheLayout().leapMonth[YearIndex(year)];
}

int LunisolarCalendar::GetDaysInMonth(int year, int month) {
    const Layout& layout = TheLayout();
    const int i = YearIndex(year);
    // Month 13 passes only in a year that has a leap month.
    if (month < 1 || month > layout.months[i]) {
        throw std::out_of_range("lunar year " + std::to_string(year) + " has no month " +
                                std::to_string(month));
    }
    return layout.monthDays[i][month - 1];
}

int LunisolarCalendar::GetSexagenaryYear(const DateTime& date) {
    // Year 4 began a cycle, so 1984 gives 1980 % 60 + 1 = 1. The lunar year is used, so a date
    // before the lunar new year counts towards the previous one.
    return (FromDateTime(date).year - 4) % 60 + 1;
}

}  // namespace KeltoProject::Commons
