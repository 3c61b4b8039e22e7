/*
 * Joins the year, month and day names into one printable line.
 */
#include "src/schedule/LunDayData.h"

namespace KeltoProject::Commons {

std::string LunDayData::ToString() const {
    return ShengXiao + "年 " + TianGan + Dizhi + " " + (isLeap ? "闰" : "") + MonthName + DayName;
}

}  // namespace KeltoProject::Commons
