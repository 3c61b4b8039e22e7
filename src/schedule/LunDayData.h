#pragma once

#include <string>

namespace KeltoProject::Commons {

// The lunar description of one date, as the month calendar prints it.
struct LunDayData {
    std::string TianGan;    // heavenly stem of the lunar year
    std::string Dizhi;      // earthly branch of the lunar year
    std::string ShengXiao;  // zodiac animal of the lunar year
    std::string DayName;
    std::string MonthName;  // a leap month carries the name of the month it repeats
    bool isLeap = false;
    int DayNum = 0;  // 1-30

    // e.g. "龙年 甲辰 正月初一", with "闰" before the month name in a leap month.
    std::string ToString() const;
};

}  // namespace KeltoProject::Commons
