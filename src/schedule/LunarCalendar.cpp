/*
 * Names a day's festival by turning the Gregorian date into a lunar one, translating its counted
 * month into the traditional month and looking that up in a fixed table. New Year's Eve is worked
 * out apart from the table, because its day depends on how long the year's last month is. Only a
 * day without a lunar festival goes on to the two solar terms.
 */
#include "src/schedule/LunarCalendar.h"

#include "src/schedule/LunDay.h"
#include "src/schedule/LunisolarCalendar.h"
#include "src/schedule/SolarTerms.h"

namespace KeltoProject::Commons {
namespace {

struct Festival {
    int month;
    int day;
    const char* name;
};

constexpr Festival kFestivals[] = {
    {1, 1, "春节"},   {1, 15, "元宵节"}, {2, 2, "龙抬头"},  {3, 3, "上巳节"}, {5, 5, "端午节"},
    {7, 7, "七夕节"}, {7, 15, "中元节"}, {8, 15, "中秋节"}, {9, 9, "重阳节"}, {12, 8, "腊八"},
};

// The twelfth month in counted order: one further on when a leap month comes before it.
int CountedTwelfthMonth(int year) {
    // Leap months are counted in, so one that follows the fourth month is month 5 and moves the
    // twelfth to 13.
    const int leap = LunisolarCalendar::GetLeapMonth(year);
    return leap > 0 && leap <= 12 ? 13 : 12;
}

}  // namespace

std::string LunarCalendar::GetChinaCalendarMsg(int year, int month, int day) {
    for (const Festival& f : kFestivals) {
        if (f.month == month && f.day == day) return f.name;
    }
    // The year range is tested first because GetDaysInMonth throws outside it.
    if (month == 12 && year >= LunisolarCalendar::MinYear && year <= LunisolarCalendar::MaxYear &&
        day == LunisolarCalendar::GetDaysInMonth(year, CountedTwelfthMonth(year))) {
        return "除夕";
    }
    return "";
}

std::string LunarCalendar::GetFestival() {
    return GetFestival(engine::DateTime::Now());
}

std::string LunarCalendar::GetFestival(const engine::DateTime& date) {
    if (!LunisolarCalendar::IsSupported(date)) return "";
    const auto lunar = LunisolarCalendar::FromDateTime(date);
    // A leap month repeats its month's name, not its festivals: those are kept once a year.
    if (lunar.month != LunisolarCalendar::GetLeapMonth(lunar.year)) {
        std::string name = GetChinaCalendarMsg(
            lunar.year, LunDay::TraditionalMonth(lunar.year, lunar.month), lunar.day);
        if (!name.empty()) return name;
    }
    const engine::DateTime day = date.Date();
    // The month test spares working out the solar term on other days.
    if (day.Month() == 4 && day == SolarTerms::Qingming(day.Year())) return "清明节";
    if (day.Month() == 12 && day == SolarTerms::WinterSolstice(day.Year())) return "冬至";
    return "";
}

}  // namespace KeltoProject::Commons
