#pragma once

#include <string>

#include "engine/base/DateTime.h"

namespace KeltoProject::Commons {

// Which traditional festival a day is.
class LunarCalendar {
  public:
    // The festival of a lunar date (traditional month 1-12, a leap month counting as the month
    // it repeats), or the empty text.
    static std::string GetChinaCalendarMsg(int year, int month, int day);
    // Today's festival (local date).
    static std::string GetFestival();
    // The festival of `date`: a lunar festival first, else "清明节" or "冬至" on those solar
    // terms (dates in China Standard Time); empty outside 1901-02-19 .. 2101-01-28.
    static std::string GetFestival(const engine::DateTime& date);
};

}  // namespace KeltoProject::Commons
