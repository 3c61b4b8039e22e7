#pragma once

#include <string>

#include "engine/base/DateTime.h"

namespace KeltoProject::Commons {

// The one way the app writes dates and times for people: "3月5日", "2025年3月5日", "09:30",
// "星期三" / "周三", and days near today as "今天" / "明天" / "后天". Machine forms (file names,
// stored values, the data tool's columns) keep their ISO patterns.
class DateText {
public:
    // "3月5日": no leading zeros.
    static std::string MonthDay(const engine::DateTime& t);
    // "2025年3月5日".
    static std::string YearMonthDay(const engine::DateTime& t);
    // "09:30": 24-hour clock, two digits each.
    static std::string Clock(const engine::DateTime& t);
    // "星期三".
    static std::string Weekday(const engine::DateTime& t);
    // "周三".
    static std::string ShortWeekday(const engine::DateTime& t);
    // "3月5日", with the year in front when it is not the year of `now`.
    static std::string Day(const engine::DateTime& t, const engine::DateTime& now);
    // "今天", "明天", "后天" for those days; any other day as Day.
    static std::string NearDay(const engine::DateTime& t, const engine::DateTime& now);
    // Calendar days from `now`'s day to `t`'s day (negative before it).
    static int DaysApart(const engine::DateTime& now, const engine::DateTime& t);
    // What is left until `due`: under a day the minutes (rounded up, never 0 for an item
    // ahead) or under that the nearest hour; from a day on "明天", "后天", then "还剩N天" by
    // calendar days.
    static std::string TimeLeft(const engine::DateTime& due, const engine::DateTime& now);
};

}  // namespace KeltoProject::Commons
