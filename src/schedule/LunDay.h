#pragma once

#include <string>

#include "engine/base/DateTime.h"
#include "src/schedule/LunDayData.h"

namespace KeltoProject::Commons {

// Names of a date in the lunar calendar. Dates outside 1901-02-19 .. 2101-01-28 throw
// std::out_of_range.
class LunDay {
  public:
    static LunDayData GetLunarCalendar(const engine::DateTime& dtDay);
    static std::string GetLunarCalendarStr(const engine::DateTime& dtDay);

    // The traditional month (1-12) of a counted month of `year`: a leap month and the months
    // after it are named one lower.
    static int TraditionalMonth(int year, int countedMonth);
};

}  // namespace KeltoProject::Commons
