/*
 * Checks the Chinese wording of dates, clock times, near days and time left. Each test walks a
 * table of fixed moments and compares the text made for each with the expected one. The present
 * moment is passed in as an argument, so the results do not depend on the day the tests run.
 */
#include "src/core/DateText.h"

#include <gtest/gtest.h>

#include <functional>

namespace KeltoProject::Commons {
namespace {

using engine::DateTime;

// Parts left out are zero, so At(2025, 3, 6) is midnight at the start of the 6th.
DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DateTime(year, month, day, hour, minute, second);
}

// The functions under test take different arguments, so each row wraps its own call; `what` names
// the row when it fails.
struct TextCase {
    const char* what;
    std::function<std::string()> make;
    const char* text;
};

// Day and month never carry a leading zero; the clock always has two digits each side.
TEST(DateTextTest, WritesEachPartOneWay) {
    const DateTime now = At(2025, 3, 5, 10, 30);
    // Seconds are dropped, not rounded: 00:00:59 still reads 00:00. Day leaves the year out only
    // when it is the year of `now`, so 1 January 2026 seen from March 2025 carries it.
    const TextCase cases[] = {
        {"single-digit month and day", [] { return DateText::MonthDay(At(2025, 3, 5)); }, "3月5日"},
        {"two-digit month and day", [] { return DateText::MonthDay(At(2025, 12, 31)); }, "12月31日"},
        {"with the year", [] { return DateText::YearMonthDay(At(2025, 3, 6)); }, "2025年3月6日"},
        {"morning clock", [] { return DateText::Clock(At(2025, 3, 5, 9, 5)); }, "09:05"},
        {"midnight clock", [] { return DateText::Clock(At(2025, 3, 5, 0, 0, 59)); }, "00:00"},
        {"evening clock", [] { return DateText::Clock(At(2025, 3, 5, 23, 59)); }, "23:59"},
        {"weekday", [] { return DateText::Weekday(At(2025, 3, 5)); }, "星期三"},
        {"sunday, short", [] { return DateText::ShortWeekday(At(2025, 3, 9)); }, "周日"},
        {"day of this year", [&] { return DateText::Day(At(2025, 12, 31), now); }, "12月31日"},
        {"day of next year", [&] { return DateText::Day(At(2026, 1, 1), now); }, "2026年1月1日"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.make(), c.text) << c.what;
}

// The row gives `now` first, but NearDay takes the day first. Both are DateTime, so a swap would
// compile.
struct NearCase {
    DateTime now;
    DateTime day;
    const char* text;
};

// Near days go by the calendar, not by 24-hour steps, and across month and year ends.
TEST(DateTextTest, NamesTheDaysNearToday) {
    // Two minutes across midnight make 明天, while almost 72 hours, from the start of the 5th to the
    // end of the 7th, are still 后天. Yesterday has no name and is written as a date. Three days on
    // from 31 December falls in another year, so the year is written too.
    const NearCase cases[] = {
        {At(2025, 3, 5, 23, 59), At(2025, 3, 5, 0, 0), "今天"},
        {At(2025, 3, 5, 23, 59), At(2025, 3, 6, 0, 1), "明天"},
        {At(2025, 3, 5, 0, 0), At(2025, 3, 7, 23, 59), "后天"},
        {At(2025, 3, 5, 12, 0), At(2025, 3, 8, 0, 0), "3月8日"},
        {At(2025, 3, 5, 12, 0), At(2025, 3, 4, 23, 0), "3月4日"},
        {At(2025, 2, 28, 12, 0), At(2025, 3, 1, 8, 0), "明天"},
        {At(2025, 12, 31, 12, 0), At(2026, 1, 2, 8, 0), "后天"},
        {At(2025, 12, 31, 12, 0), At(2026, 1, 3, 8, 0), "2026年1月3日"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateText::NearDay(c.day, c.now), c.text) << c.day.ToString() << " seen "
                                                           << c.now.ToString();
}

struct LeftCase {
    DateTime now;
    DateTime due;
    const char* text;
};

// Under a day: minutes rounded up below an hour, else the nearest hour. From a day on:
// tomorrow and the day after by name, later days counted by the calendar.
TEST(DateTextTest, SaysWhatIsLeft) {
    // 30 seconds round up to 1 minute, and 59 minutes 40 seconds round up to 60, which is written
    // as 1 hour. 119 minutes go to the nearest hour, 2. Two rows are both 26 hours long, yet one
    // reads 明天 and the other 后天, because the second crosses two midnights. From the 5th at 10:30
    // to the 8th at 9:00 is only 70.5 hours but counts as 3 days.
    const LeftCase cases[] = {
        {At(2025, 3, 5, 23, 59, 30), At(2025, 3, 6), "还剩1分钟"},
        {At(2025, 3, 5, 23, 45), At(2025, 3, 6, 0, 15), "还剩30分钟"},
        {At(2025, 3, 5, 23, 30, 20), At(2025, 3, 6, 0, 30), "还剩1小时"},
        {At(2025, 3, 5, 22, 30), At(2025, 3, 6, 0, 29), "还剩2小时"},
        {At(2025, 3, 5, 23, 0), At(2025, 3, 6, 1, 0), "还剩2小时"},
        {At(2025, 3, 5, 10, 30), At(2025, 3, 6, 12, 30), "明天"},
        {At(2025, 3, 5, 23, 0), At(2025, 3, 7, 1, 0), "后天"},
        {At(2025, 3, 5, 10, 30), At(2025, 3, 8, 9, 0), "还剩3天"},
        {At(2025, 3, 5, 8, 0), At(2025, 4, 1, 8, 0), "还剩27天"},
        {At(2025, 3, 5, 8, 0), At(2026, 3, 5, 9, 0), "还剩365天"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateText::TimeLeft(c.due, c.now), c.text) << c.due.ToString() << " seen "
                                                            << c.now.ToString();
}

}  // namespace
}  // namespace KeltoProject::Commons
