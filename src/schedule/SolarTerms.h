#pragma once

#include "engine/base/DateTime.h"

namespace KeltoProject::Commons {

// The moments the sun reaches a given apparent longitude, from a truncated VSOP87 series for
// the earth with nutation and aberration (good to well under a minute over 1900-2100), and the
// civil dates of two festival terms in China Standard Time (UTC+8).
class SolarTerms {
  public:
    // The sun's apparent geocentric longitude in degrees [0, 360) at a Julian ephemeris day.
    static double ApparentLongitude(double julianEphemerisDay);
    // The moment (UTC) of the first crossing of `longitude` degrees on or after 1 January of
    // `year` (for 270 degrees: that December's solstice).
    static engine::DateTime Crossing(int year, double longitude);
    // Qingming (15 degrees) and the winter solstice (270 degrees), as dates in UTC+8.
    static engine::DateTime Qingming(int year);
    static engine::DateTime WinterSolstice(int year);
    // Terrestrial time minus universal time in seconds (Espenak-Meeus polynomials).
    static double DeltaT(double decimalYear);
};

}  // namespace KeltoProject::Commons
