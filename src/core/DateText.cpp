/*
 * Turns date-times into the Chinese wording shown to people. The plain formats build on each
 * other, while NearDay and TimeLeft choose their wording by distance from a `now` the caller
 * passes in. Nothing here reads the clock, so one `now` gives consistent texts.
 */
#include "src/core/DateText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "src/core/CommonUtils.h"

namespace KeltoProject::Commons {

using engine::DateTime;

std::string DateText::MonthDay(const DateTime& t) {
    return fmt::format("{}月{}日", t.Month(), t.Day());
}

std::string DateText::YearMonthDay(const DateTime& t) {
    return fmt::format("{}年{}", t.Year(), MonthDay(t));
}

std::string DateText::Clock(const DateTime& t) {
    return fmt::format("{:02}:{:02}", t.Hour(), t.Minute());
}

std::string DateText::Weekday(const DateTime& t) {
    return "星期" + CommonUtils::DayOfWeekCN(t.DayOfWeek());
}

std::string DateText::ShortWeekday(const DateTime& t) {
    return "周" + CommonUtils::DayOfWeekCN(t.DayOfWeek());
}

std::string DateText::Day(const DateTime& t, const DateTime& now) {
    return t.Year() == now.Year() ? MonthDay(t) : YearMonthDay(t);
}

std::string DateText::NearDay(const DateTime& t, const DateTime& now) {
    switch (DaysApart(now, t)) {
        case 0:
            return "今天";
        case 1:
            return "明天";
        case 2:
            return "后天";
        default:
            return Day(t, now);
    }
}

int DateText::DaysApart(const DateTime& now, const DateTime& t) {
    // Both times are cut to midnight first, so 23:50 to 00:10 the next day counts as 1.
    return static_cast<int>((t.Date() - now.Date()).Days());
}

std::string DateText::TimeLeft(const DateTime& due, const DateTime& now) {
    const engine::TimeSpan left = due - now;
    if (left.Days() == 0) {
        // Rounding up turns 20 seconds into 1 minute; 59.5 minutes becomes 60 and falls through to
        // the hours, giving 1.
        const auto minutes = static_cast<int64_t>(std::ceil(left.TotalMinutes()));
        if (minutes < 60) return fmt::format("还剩{0}分钟", std::max<int64_t>(minutes, 0));
        return fmt::format("还剩{0}小时", std::lround(left.TotalHours()));
    }
    // Calendar days, not elapsed ones: from 23:00 on the 5th to 01:00 on the 7th is 26 hours, yet
    // reads "后天".
    const int days = DaysApart(now, due);
    if (days == 1) return "明天";
    if (days == 2) return "后天";
    return fmt::format("还剩{0}天", days);
}

}  // namespace KeltoProject::Commons
