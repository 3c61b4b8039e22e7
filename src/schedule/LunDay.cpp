/*
 * Puts Chinese names to a date: the calendar supplies numbers and the tables here supply the
 * words. Its months come in counted order, with a leap month taking a number of its own, so they
 * are mapped to traditional months before naming. Stem, branch and animal follow the lunar year,
 * so a date before the lunar new year carries the previous year's names.
 */
#include "src/schedule/LunDay.h"

#include <array>

#include "src/schedule/LunisolarCalendar.h"

namespace KeltoProject::Commons {
namespace {

constexpr std::array<const char*, 10> kStems = {"甲", "乙", "丙", "丁", "戊",
                                                "己", "庚", "辛", "壬", "癸"};
constexpr std::array<const char*, 12> kBranches = {"子", "丑", "寅", "卯", "辰", "巳",
                                                   "午", "未", "申", "酉", "戌", "亥"};
constexpr std::array<const char*, 12> kAnimals = {"鼠", "牛", "虎", "兔", "龙", "蛇",
                                                  "马", "羊", "猴", "鸡", "狗", "猪"};
// The "*" fills index 0, so lunar days 1-30 index the table directly.
constexpr std::array<const char*, 31> kDayNames = {
    "*",    "初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
    "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十", "廿一",
    "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};
constexpr std::array<const char*, 13> kMonthNames = {"*",    "正月",   "二月", "三月", "四月",
                                                     "五月", "六月",   "七月", "八月", "九月",
                                                     "十月", "十一月", "腊月"};

}  // namespace

// With a leap month after month 4, its counted number is 5: counted 4 stays 4, 5 becomes 4 and 6
// becomes 5.
int LunDay::TraditionalMonth(int year, int countedMonth) {
    const int leap = LunisolarCalendar::GetLeapMonth(year);
    return leap > 0 && countedMonth >= leap ? countedMonth - 1 : countedMonth;
}

LunDayData LunDay::GetLunarCalendar(const engine::DateTime& dtDay) {
    const auto lunar = LunisolarCalendar::FromDateTime(dtDay);
    const int leap = LunisolarCalendar::GetLeapMonth(lunar.year);
    // Position in the 60-year cycle, from 1: 2024 gives 2020 % 60 + 1 = 41, the year 甲辰.
    const int sexagenary = (lunar.year - 4) % 60 + 1;
    LunDayData data;
    data.isLeap = leap > 0 && lunar.month == leap;
    data.DayNum = lunar.day;
    data.DayName = kDayNames[lunar.day];
    data.MonthName = kMonthNames[TraditionalMonth(lunar.year, lunar.month)];
    data.TianGan = kStems[LunisolarCalendar::GetCelestialStem(sexagenary) - 1];
    data.Dizhi = kBranches[LunisolarCalendar::GetTerrestrialBranch(sexagenary) - 1];
    data.ShengXiao = kAnimals[(lunar.year - 4) % 12];
    return data;
}

std::string LunDay::GetLunarCalendarStr(const engine::DateTime& dtDay) {
    return GetLunarCalendar(dtDay).ToString();
}

}  // namespace KeltoProject::Commons
