/*
 * Finds the moment the sun reaches a given longitude and turns two such moments into calendar
 * dates. Crossing guesses a day from the mean motion, asks ApparentLongitude how far off that is
 * and corrects the guess until the difference is negligible. The search runs in terrestrial time,
 * the scale the series expect, and DeltaT brings the result back to UTC at the end. Qingming and
 * WinterSolstice then shift it to UTC+8 and keep only the date. Nothing is stored between calls.
 */
#include "src/schedule/SolarTerms.h"

#include <cmath>
#include <numbers>
#include <span>

namespace KeltoProject::Commons {
namespace {

using engine::DateTime;
using engine::DateTimeKind;

// 2000-01-01 12:00 terrestrial time, the zero point of tau in the series.
constexpr double kJ2000 = 2451545.0;
constexpr double kDeg = std::numbers::pi / 180.0;
// Julian day of 0001-01-01 00:00 UTC, the origin of DateTime ticks.
constexpr double kTicksOriginJd = 1721425.5;

// One term a * cos(b + c * tau): a is the amplitude, b the phase in radians, c the frequency in
// radians per Julian millennium. With b and c at 0 the cosine is 1, so a is a plain constant.
struct Term {
    double a, b, c;
};

// Earth's heliocentric longitude, VSOP87D series L0..L5 truncated (units 1e-8 rad).
constexpr Term kL0[] = {
    {175347046, 0, 0},           {3341656, 4.6692568, 6283.07585},
    {34894, 4.6261, 12566.1517}, {3497, 2.7441, 5753.3849},
    {3418, 2.8289, 3.5231},      {3136, 3.6277, 77713.7715},
    {2676, 4.4181, 7860.4194},   {2343, 6.1352, 3930.2097},
    {1324, 0.7425, 11506.7698},  {1273, 2.0371, 529.691},
    {1199, 1.1096, 1577.3435},   {990, 5.233, 5884.927},
    {902, 2.045, 26.298},        {857, 3.508, 398.149},
    {780, 1.179, 5223.694},      {753, 2.533, 5507.553},
    {505, 4.583, 18849.228},     {492, 4.205, 775.523},
    {357, 2.92, 0.067},          {317, 5.849, 11790.629},
    {284, 1.899, 796.298},       {271, 0.315, 10977.079},
    {243, 0.345, 5486.778},      {206, 4.806, 2544.314},
    {205, 1.869, 5573.143},      {202, 2.458, 6069.777},
    {156, 0.833, 213.299},       {132, 3.411, 2942.463},
    {126, 1.083, 20.775},        {115, 0.645, 0.98},
    {103, 0.636, 4694.003},      {102, 0.976, 15720.839},
    {102, 4.267, 7.114},         {99, 6.21, 2146.17},
    {98, 0.68, 155.42},          {86, 5.98, 161000.69},
    {85, 1.3, 6275.96},          {85, 3.67, 71430.7},
    {80, 1.81, 17260.15},        {79, 3.04, 12036.46},
    {75, 1.76, 5088.63},         {74, 3.5, 3154.69},
    {74, 4.68, 801.82},          {70, 0.83, 9437.76},
    {62, 3.98, 8827.39},         {61, 1.82, 7084.9},
    {57, 2.78, 6286.6},          {56, 4.39, 14143.5},
    {56, 3.47, 6279.55},         {52, 0.19, 12139.55},
    {52, 1.33, 1748.02},         {51, 0.28, 5856.48},
    {49, 0.49, 1194.45},         {41, 5.37, 8429.24},
    {41, 2.4, 19651.05},         {39, 6.17, 10447.39},
    {37, 6.04, 10213.29},        {37, 2.57, 1059.38},
    {36, 1.71, 2352.87},         {36, 1.78, 6812.77},
    {33, 0.59, 17789.85},        {30, 0.44, 83996.85},
    {30, 2.74, 1349.87},         {25, 3.16, 4690.48},
};
// The first term is the mean motion, about 6283.32 radians or 1000 turns per millennium; the
// others are small periodic corrections to it.
constexpr Term kL1[] = {
    {628331966747, 0, 0},       {206059, 2.678235, 6283.07585},
    {4303, 2.6351, 12566.1517}, {425, 1.59, 3.523},
    {119, 5.796, 26.298},       {109, 2.966, 1577.344},
    {93, 2.59, 18849.23},       {72, 1.14, 529.69},
    {68, 1.87, 398.15},         {67, 4.41, 5507.55},
    {59, 2.89, 5223.69},        {56, 2.17, 155.42},
    {45, 0.4, 796.3},           {36, 0.47, 775.52},
    {29, 2.65, 7.11},           {21, 5.34, 0.98},
    {19, 1.85, 5486.78},        {19, 4.97, 213.3},
    {17, 2.99, 6275.96},        {16, 0.03, 2544.31},
    {16, 1.43, 2146.17},        {15, 1.21, 10977.08},
    {12, 2.83, 1748.02},        {12, 3.26, 5088.63},
    {12, 5.27, 1194.45},        {12, 2.08, 4694},
    {11, 0.77, 553.57},         {10, 1.3, 6286.6},
    {10, 4.24, 1349.87},        {9, 2.7, 242.73},
    {9, 5.64, 951.72},          {8, 5.3, 2352.87},
    {6, 2.65, 9437.76},         {6, 4.67, 4690.48},
};
constexpr Term kL2[] = {
    {52919, 0, 0},     {8720, 1.0721, 6283.0758}, {309, 0.867, 12566.152}, {27, 0.05, 3.52},
    {16, 5.19, 26.3},  {16, 3.68, 155.42},        {10, 0.76, 18849.23},    {9, 2.06, 77713.77},
    {7, 0.83, 775.52}, {5, 4.66, 1577.34},        {4, 1.03, 7.11},         {4, 3.44, 5573.14},
    {3, 5.14, 796.3},  {3, 6.05, 5507.55},        {3, 1.19, 242.73},       {3, 6.12, 529.69},
    {3, 0.31, 398.15}, {3, 2.28, 553.57},         {2, 4.38, 5223.69},      {2, 3.75, 0.98},
};
constexpr Term kL3[] = {
    {289, 5.844, 6283.076}, {35, 0, 0},         {17, 5.49, 12566.15}, {3, 5.2, 155.42},
    {1, 4.72, 3.52},        {1, 5.3, 18849.23}, {1, 5.97, 242.73},
};
// A phase of 3.142 with frequency 0 has a cosine of about -1, so the first term is a constant of
// about -114.
constexpr Term kL4[] = {{114, 3.142, 0}, {8, 4.13, 6283.08}, {1, 3.84, 12566.15}};
constexpr Term kL5[] = {{1, 3.14, 0}};
// Radius vector, enough for the aberration (units 1e-8 AU).
constexpr Term kR0[] = {
    {100013989, 0, 0},          {1670700, 3.0984635, 6283.07585}, {13956, 3.05525, 12566.1517},
    {3084, 5.1985, 77713.7715}, {1628, 1.1739, 5753.3849},        {1576, 2.8469, 7860.4194},
};
constexpr Term kR1[] = {{103019, 1.10749, 6283.07585}, {1721, 1.0644, 12566.1517}};

double Series(std::span<const Term> terms, double tau) {
    double sum = 0;
    for (const Term& t : terms) sum += t.a * std::cos(t.b + t.c * tau);
    return sum;
}

double Normalized(double degrees) {
    // fmod keeps the sign of its argument, so a negative angle still needs a turn added: -265
    // stays -265 and becomes 95.
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0 ? degrees + 360.0 : degrees;
}

double JulianDayOf(const DateTime& utc) {
    return kTicksOriginJd + static_cast<double>(utc.Ticks()) / engine::TimeSpan::TicksPerDay;
}

DateTime DateTimeOf(double julianDay) {
    const double ticks = (julianDay - kTicksOriginJd) * engine::TimeSpan::TicksPerDay;
    // Whole seconds: the series are not good to better than that anyway.
    const auto seconds =
        static_cast<int64_t>(std::llround(ticks / engine::TimeSpan::TicksPerSecond));
    // Multiplying in int64_t keeps the ticks an exact multiple of a second, which a double of this
    // size could not promise.
    return DateTime(seconds * engine::TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

}  // namespace

double SolarTerms::ApparentLongitude(double jde) {
    const double tau = (jde - kJ2000) / 365250.0;  // Julian millennia
    // L0 + L1 * tau + L2 * tau^2 and so on, nested so that no power of tau is computed; the factor
    // 1e-8 then applies to the whole sum and gives radians.
    const double l = (Series(kL0, tau) +
                      tau * (Series(kL1, tau) +
                             tau * (Series(kL2, tau) +
                                    tau * (Series(kL3, tau) +
                                           tau * (Series(kL4, tau) + tau * Series(kL5, tau)))))) *
                     1e-8;
    const double r = (Series(kR0, tau) + tau * Series(kR1, tau)) * 1e-8;
    const double t = tau * 10.0;  // Julian centuries
    // The series place the earth as seen from the sun; the sun seen from the earth lies in the
    // opposite direction, hence the half turn.
    double sun = Normalized(l / kDeg + 180.0);
    sun -= 0.09033 / 3600.0;  // to the FK5 frame
    const double omega = (125.04452 - 1934.136261 * t) * kDeg;
    const double meanSun = (280.4665 + 36000.7698 * t) * kDeg;
    const double meanMoon = (218.3165 + 481267.8813 * t) * kDeg;
    // In arcseconds, like the aberration below; both are divided by 3600 before they join the
    // degrees.
    const double nutation = -17.20 * std::sin(omega) - 1.32 * std::sin(2 * meanSun) -
                            0.23 * std::sin(2 * meanMoon) + 0.21 * std::sin(2 * omega);
    // r stays close to 1, so this is about -20.5 arcseconds, slightly more when the earth is
    // nearer the sun.
    const double aberration = -20.4898 / r;
    // The small corrections can push a value near 0 across the wrap, so it is normalized again.
    return Normalized(sun + (nutation + aberration) / 3600.0);
}

DateTime SolarTerms::Crossing(int year, double longitude) {
    // The sun gains about 360/365.2422 degrees a day; start from the mean position and refine.
    const double start = JulianDayOf(DateTime(year, 1, 1, DateTimeKind::Utc));
    // The sun stands near 280 degrees at New Year. For 15 degrees this gives 95, a start about 96
    // days into the year; for 270 it gives 350, about 355 days, in late December.
    const double fromNewYear = Normalized(longitude - 280.0);
    double jde = start + fromNewYear * 365.2422 / 360.0;
    for (int i = 0; i < 8; ++i) {
        // Folded to -180..180 so that the correction takes the short way: an overshoot of half a
        // degree reads as 359.5 here and must become -0.5, not a jump of nearly a year.
        double error = Normalized(longitude - ApparentLongitude(jde));
        if (error > 180.0) error -= 360.0;
        jde += error * 365.2422 / 360.0;
        // 1e-7 degrees is about 0.009 seconds of solar motion. The test follows the correction, so
        // the last one is applied too.
        if (std::abs(error) < 1e-7) break;
    }
    // jde is terrestrial time, ahead of UTC by DeltaT seconds; the argument is the decimal year of
    // the crossing.
    return DateTimeOf(jde - DeltaT(year + (jde - start) / 365.25) / 86400.0);
}

DateTime SolarTerms::Qingming(int year) {
    // The shift has to come before the date is cut: a crossing at 17:30 UTC on 4 April is 01:30 on
    // the 5th in UTC+8. The result is a civil date, so it drops the UTC mark.
    return Crossing(year, 15.0).AddHours(8).Date().WithKind(DateTimeKind::Unspecified);
}

DateTime SolarTerms::WinterSolstice(int year) {
    return Crossing(year, 270.0).AddHours(8).Date().WithKind(DateTimeKind::Unspecified);
}

double SolarTerms::DeltaT(double y) {
    if (y < 1920) {
        const double t = y - 1900;
        return -2.79 + t * (1.494119 + t * (-0.0598939 + t * (0.0061966 - 0.000197 * t)));
    }
    if (y < 1941) {
        const double t = y - 1920;
        return 21.20 + t * (0.84493 + t * (-0.076100 + 0.0020936 * t));
    }
    if (y < 1961) {
        const double t = y - 1950;
        return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547;
    }
    if (y < 1986) {
        const double t = y - 1975;
        return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
    }
    if (y < 2005) {
        const double t = y - 2000;
        return 63.86 + t * (0.3345 + t * (-0.060374 +
                                          t * (0.0017275 + t * (0.000651814 + 0.00002373599 * t))));
    }
    if (y < 2050) {
        const double t = y - 2000;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    // A long-term parabola in centuries from 1820, less a linear part that shrinks to 0 at 2150.
    const double u = (y - 1820) / 100;
    return -20 + 32 * u * u - 0.5628 * (2150 - y);
}

}  // namespace KeltoProject::Commons
