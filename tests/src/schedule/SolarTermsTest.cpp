/*
 * Checks the computed solar terms against published days and moments, against a second formula for
 * the solstice, and against the lunar table for 1901 to 2100. Crossing gives the moment, in UTC,
 * at which the sun reaches a longitude in a given year. Qingming and WinterSolstice give the civil
 * day in China on which such a moment falls. The last two tests join these days to the lunar
 * conversion and the festival lookup.
 */
#include "src/schedule/SolarTerms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "src/schedule/LunDay.h"
#include "src/schedule/LunarCalendar.h"
#include "src/schedule/LunisolarCalendar.h"

namespace KeltoProject::Commons {
namespace {

using engine::DateTime;
using engine::DateTimeKind;

TEST(SolarTermsTest, PublishedDatesInChina) {
    struct Case {
        int year;
        int qingmingDay;  // of April
        int solsticeDay;  // of December
    };
    const Case cases[] = {
        {2019, 5, 22}, {2020, 4, 21}, {2021, 4, 21}, {2022, 5, 22},
        {2023, 5, 22}, {2024, 4, 21}, {2025, 4, 21},
    };
    for (const auto& c : cases) {
        // The expected value is midnight, so the result has to be a bare date without the time of
        // the crossing.
        EXPECT_EQ(SolarTerms::Qingming(c.year), DateTime(c.year, 4, c.qingmingDay)) << c.year;
        EXPECT_EQ(SolarTerms::WinterSolstice(c.year), DateTime(c.year, 12, c.solsticeDay))
            << c.year;
    }
}

TEST(SolarTermsTest, MomentsOfRecentTerms) {
    // Published moments (UTC): the series should be well within a minute.
    struct Case {
        DateTime utc;
        double longitude;
    };
    const Case cases[] = {
        {DateTime(2024, 3, 20, 3, 6, 0, DateTimeKind::Utc), 0},
        {DateTime(2024, 12, 21, 9, 20, 0, DateTimeKind::Utc), 270},
        {DateTime(2000, 12, 21, 13, 37, 0, DateTimeKind::Utc), 270},
        {DateTime(2024, 4, 4, 7, 2, 0, DateTimeKind::Utc), 15},
    };
    for (const auto& c : cases) {
        // Ticks are 100 ns, so 1e7 of them make a second. The moments above are given to the whole
        // minute, which means rounding alone may use up to half of the 60 seconds allowed.
        const double seconds =
            (SolarTerms::Crossing(c.utc.Year(), c.longitude) - c.utc).Ticks() / 1e7;
        EXPECT_LT(std::abs(seconds), 60.0) << c.utc.ToString() << " off by " << seconds << " s";
    }
}

// Meeus' own solstice formula (mean solstice plus 24 periodic terms) is an independent method;
// the two must agree to a couple of minutes in terrestrial time across the range.
double MeeusDecemberSolstice(int year) {
    // Thousands of years from 2000, so 1901 gives -0.099.
    const double y = (year - 2000) / 1000.0;
    const double jde0 = 2451900.05952 + 365242.74049 * y - 0.06223 * y * y - 0.00823 * y * y * y +
                        0.00032 * y * y * y * y;
    // Julian centuries from the epoch J2000.0, the unit in which the rates below are given.
    const double t = (jde0 - 2451545.0) / 36525;
    const double deg = std::numbers::pi / 180;
    const double w = (35999.373 * t - 2.47) * deg;
    // Stays between about 0.967 and 1.034, so the division at the end cannot come near zero.
    const double dl = 1 + 0.0334 * std::cos(w) + 0.0007 * std::cos(2 * w);
    // Each row holds an amplitude, a phase in degrees and a rate in degrees per century.
    static constexpr double terms[][3] = {
        {485, 324.96, 1934.136},  {203, 337.23, 32964.467}, {199, 342.08, 20.186},
        {182, 27.85, 445267.112}, {156, 73.14, 45036.886},  {136, 171.52, 22518.443},
        {77, 222.54, 65928.934},  {74, 296.72, 3034.906},   {70, 243.58, 9037.513},
        {58, 119.81, 33718.147},  {52, 297.17, 150.678},    {50, 21.02, 2281.226},
        {45, 247.54, 29929.562},  {44, 325.15, 31555.956},  {29, 60.93, 4443.417},
        {18, 155.12, 67555.328},  {17, 288.79, 4562.452},   {16, 198.04, 62894.029},
        {14, 199.76, 31436.921},  {12, 95.39, 14577.848},   {12, 287.11, 31931.756},
        {12, 320.81, 34777.259},  {9, 227.73, 1222.114},    {8, 15.45, 16859.074},
    };
    double s = 0;
    for (const auto& term : terms) s += term[0] * std::cos((term[1] + term[2] * t) * deg);
    // The amplitudes count in 0.00001 day: the largest, 485, can move the solstice by 0.00485 day,
    // about 7 minutes.
    return jde0 + 0.00001 * s / dl;
}

TEST(SolarTermsTest, SolsticesAgreeWithAnIndependentFormula) {
    for (int year = 1901; year <= 2100; ++year) {
        const DateTime ours = SolarTerms::Crossing(year, 270);
        // Tick zero is Julian day 1721425.5 and a day has 864e9 ticks. The formula gives
        // terrestrial time, so ΔT, in seconds, is added as a fraction of a day. It is taken at
        // year + 0.97, which is about 21 December.
        const double oursJde =
            1721425.5 + ours.Ticks() / 864e9 + SolarTerms::DeltaT(year + 0.97) / 86400;
        EXPECT_LT(std::abs(oursJde - MeeusDecemberSolstice(year)) * 1440, 2.0) << year;
    }
}

TEST(SolarTermsTest, TermsFallWhereTheCalendarPutsThem) {
    for (int year = 1901; year <= 2100; ++year) {
        const DateTime qingming = SolarTerms::Qingming(year);
        const DateTime solstice = SolarTerms::WinterSolstice(year);
        EXPECT_GE(qingming.Day(), 4) << year;
        EXPECT_LE(qingming.Day(), 6) << year;
        EXPECT_GE(solstice.Day(), 21) << year;
        EXPECT_LE(solstice.Day(), 23) << year;
        // The winter solstice lies in the eleventh month of the lunar calendar by definition.
        const auto lunar = LunisolarCalendar::FromDateTime(solstice);
        // The conversion returns the counted month, which has to be translated first: in 2020,
        // after the leap fourth month, the solstice lies in counted month 12.
        EXPECT_EQ(LunDay::TraditionalMonth(lunar.year, lunar.month), 11) << year;
    }
}

TEST(SolarTermsTest, LunarFestivalsComeBeforeTheTerms) {
    int overlaps = 0;
    for (int year = 1901; year <= 2100; ++year) {
        const DateTime qingming = SolarTerms::Qingming(year);
        const auto lunar = LunisolarCalendar::FromDateTime(qingming);
        const std::string lunarName = LunarCalendar::GetChinaCalendarMsg(
            lunar.year, LunDay::TraditionalMonth(lunar.year, lunar.month), lunar.day);
        // Where a lunar festival falls on the same day, its name wins over 清明节.
        EXPECT_EQ(LunarCalendar::GetFestival(qingming), lunarName.empty() ? "清明节" : lunarName)
            << year;
        overlaps += !lunarName.empty();
        EXPECT_EQ(LunarCalendar::GetFestival(SolarTerms::WinterSolstice(year)), "冬至") << year;
    }
    // Without at least one such year the precedence checked above would not have been exercised.
    EXPECT_GT(overlaps, 0);  // 上巳节 and 清明 do meet in some years
}

}  // namespace
}  // namespace KeltoProject::Commons
