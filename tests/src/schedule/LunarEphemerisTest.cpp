// The table against our own ephemeris: every lunar month begins on the civil day of a new moon.
// New moons from Meeus' series (Astronomical Algorithms, ch. 49), good to a minute or so; dates
// in Beijing mean time (UTC+7:45:40) before 1929 and in UTC+8 since, as the calendar was made.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include "src/schedule/LunisolarCalendar.h"
#include "src/schedule/SolarTerms.h"

namespace KeltoProject::Commons {
namespace {

using engine::DateTime;

double Sin(double degrees) {
    return std::sin(degrees * std::numbers::pi / 180);
}

// Julian ephemeris day of new moon number k (k = 0 is the one of 6 January 2000).
double NewMoon(double k) {
    const double t = k / 1236.85, t2 = t * t, t3 = t2 * t, t4 = t3 * t;
    const double jde =
        2451550.09766 + 29.530588861 * k + 0.00015437 * t2 - 0.000000150 * t3 + 0.00000000073 * t4;
    const double e = 1 - 0.002516 * t - 0.0000074 * t2;
    const double m = 2.5534 + 29.10535670 * k - 0.0000014 * t2 - 0.00000011 * t3;
    const double mp =
        201.5643 + 385.81693528 * k + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4;
    const double f =
        160.7108 + 390.67050284 * k - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4;
    const double o = 124.7746 - 1.56375588 * k + 0.0020672 * t2 + 0.00000215 * t3;
    const double c =
        -0.40720 * Sin(mp) + 0.17241 * e * Sin(m) + 0.01608 * Sin(2 * mp) + 0.01039 * Sin(2 * f) +
        0.00739 * e * Sin(mp - m) - 0.00514 * e * Sin(mp + m) + 0.00208 * e * e * Sin(2 * m) -
        0.00111 * Sin(mp - 2 * f) - 0.00057 * Sin(mp + 2 * f) + 0.00056 * e * Sin(2 * mp + m) -
        0.00042 * Sin(3 * mp) + 0.00042 * e * Sin(m + 2 * f) + 0.00038 * e * Sin(m - 2 * f) -
        0.00024 * e * Sin(2 * mp - m) - 0.00017 * Sin(o) - 0.00007 * Sin(mp + 2 * m) +
        0.00004 * Sin(2 * mp - 2 * f) + 0.00004 * Sin(3 * m) + 0.00003 * Sin(mp + m - 2 * f) +
        0.00003 * Sin(2 * mp + 2 * f) - 0.00003 * Sin(mp + m + 2 * f) +
        0.00003 * Sin(mp - m + 2 * f) - 0.00002 * Sin(mp - m - 2 * f) - 0.00002 * Sin(3 * mp + m) +
        0.00002 * Sin(4 * mp);
    const double a[13][3] = {
        {251.88, 0.016321, 0.000165}, {251.83, 26.651886, 0.000164}, {349.42, 36.412478, 0.000126},
        {84.66, 18.206239, 0.000110}, {141.74, 53.303771, 0.000062}, {207.14, 2.453732, 0.000060},
        {154.84, 7.306860, 0.000056}, {34.52, 27.261239, 0.000047},  {207.19, 0.121824, 0.000042},
        {291.34, 1.844379, 0.000040}, {161.72, 24.198154, 0.000037}, {239.56, 25.513099, 0.000035},
        {331.55, 3.592518, 0.000023},
    };
    double planets = 0.000325 * Sin(299.77 + 0.107408 * k - 0.009173 * t2);
    for (const auto& term : a) planets += term[2] * Sin(term[0] + term[1] * k);
    return jde + c + planets;
}

// The civil date of a new moon as the calendar of its time counted it.
std::string NewMoonDay(double k) {
    const double jde = NewMoon(k);
    const double ticksOfJd = (jde - 1721425.5) * 864e9;
    const DateTime tt(static_cast<int64_t>(ticksOfJd), engine::DateTimeKind::Utc);
    const DateTime ut = tt.AddSeconds(-SolarTerms::DeltaT(tt.Year() + tt.DayOfYear() / 365.25));
    const DateTime local =
        ut.Year() < 1929 ? ut.AddSeconds(7 * 3600 + 45 * 60 + 40) : ut.AddHours(8);
    return local.ToString("yyyy-MM-dd");
}

TEST(LunarEphemerisTest, EveryMonthBeginsOnTheDayOfANewMoon) {
    std::set<std::string> newMoonDays;
    for (double k = -1225; k <= 1250; ++k) newMoonDays.insert(NewMoonDay(k));
    // Where the day is not the one our ephemeris gives; the table follows the published
    // calendars (and ICU agrees with it on both).
    const std::set<std::string> known = {
        "1906-04-24",  // new moon 23:52 Beijing mean time on the 23rd; the calendar of the day
                       // counted it on the 24th (00:06 in UTC+8)
        "2057-09-29",  // new moon at 23:59 on the 28th by this series, inside the uncertainty of
                       // ΔT so far ahead; the published calendars begin the month on the 29th
    };
    int months = 0;
    for (int year = LunisolarCalendar::MinYear; year <= LunisolarCalendar::MaxYear; ++year) {
        for (int month = 1; month <= LunisolarCalendar::GetMonthsInYear(year); ++month) {
            const std::string first =
                LunisolarCalendar::ToDateTime(year, month, 1).ToString("yyyy-MM-dd");
            EXPECT_EQ(newMoonDays.contains(first), !known.contains(first))
                << year << "/" << month << " begins on " << first;
            ++months;
        }
    }
    EXPECT_EQ(months, 200 * 12 + 73);  // 73 leap months in these two centuries
}

}  // namespace
}  // namespace KeltoProject::Commons
