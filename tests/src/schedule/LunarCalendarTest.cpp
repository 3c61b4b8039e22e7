/*
 * Checks the conversion from calendar dates to Chinese lunisolar ones, their text form, and the
 * festivals looked up from them. Two ways of counting months meet here: LunisolarCalendar numbers
 * them through the year, leap month included, up to 13, while names and festivals go by the
 * month's name. Most expected values are known dates picked where the two differ or where the
 * supported range ends; one test walks through the whole range instead.
 */
#include "src/schedule/LunarCalendar.h"

#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "src/schedule/LunDay.h"
#include "src/schedule/LunisolarCalendar.h"

namespace KeltoProject::Commons {
namespace {

using engine::DateTime;

TEST(LunDayTest, TextFormsOfKnownDates) {
    struct Case {
        DateTime date;
        const char* text;
    };
    // The rows for 1901 and 2101 are the first and the last date supported. The three for 2020
    // surround its leap fourth month.
    const Case cases[] = {
        {DateTime(2024, 2, 10), "龙年 甲辰 正月初一"},
        {DateTime(2024, 2, 9),
         "兔年 癸卯 腊月三十"},  // zodiac turns at the new year, not 1 January
        {DateTime(2024, 1, 1), "兔年 癸卯 十一月二十"},
        {DateTime(2020, 5, 23), "鼠年 庚子 闰四月初一"},
        {DateTime(2020, 6, 21), "鼠年 庚子 五月初一"},  // after the leap month, named one lower
        {DateTime(2020, 4, 23), "鼠年 庚子 四月初一"},
        {DateTime(1901, 2, 19), "牛年 辛丑 正月初一"},
        {DateTime(2101, 1, 28), "猴年 庚申 腊月廿九"},
        {DateTime(1984, 2, 2), "鼠年 甲子 正月初一"},
        {DateTime(2033, 12, 22), "牛年 癸丑 闰十一月初一"},
    };
    for (const auto& c : cases) {
        // Asked at 23:00, so the hour must not push the result into the next day.
        EXPECT_EQ(LunDay::GetLunarCalendarStr(c.date.AddHours(23)), c.text) << c.date.ToString();
    }
}

TEST(LunDayTest, FieldsOfALeapMonthDay) {
    // The leap month starts on 23 May, so 5 June, 13 days later, is its 14th day.
    const LunDayData d = LunDay::GetLunarCalendar(DateTime(2020, 6, 5));  // 闰四月十四
    EXPECT_TRUE(d.isLeap);
    // The name is that of the month repeated, without a leap prefix; only isLeap tells the two
    // apart.
    EXPECT_EQ(d.MonthName, "四月");
    EXPECT_EQ(d.DayName, "十四");
    EXPECT_EQ(d.DayNum, 14);
    EXPECT_EQ(d.TianGan, "庚");
    EXPECT_EQ(d.Dizhi, "子");
    EXPECT_EQ(d.ShengXiao, "鼠");
    // The leap month's place in counted order, one above the month it repeats: a leap fourth month
    // is the fifth of 13. Zero means that the year has none.
    EXPECT_EQ(LunisolarCalendar::GetLeapMonth(2020), 5);
    EXPECT_EQ(LunisolarCalendar::GetMonth(DateTime(2020, 6, 5)), 5);
    EXPECT_EQ(LunisolarCalendar::GetMonthsInYear(2020), 13);
    EXPECT_EQ(LunisolarCalendar::GetLeapMonth(2021), 0);
}

TEST(LunDayTest, DatesOutsideTheTableAreRejected) {
    // One second before the first supported day: a time late in the day does not round up into the
    // range.
    EXPECT_THROW(LunDay::GetLunarCalendar(DateTime(1901, 2, 18, 23, 59, 59)), std::out_of_range);
    EXPECT_THROW(LunDay::GetLunarCalendar(DateTime(2101, 1, 29)), std::out_of_range);
    EXPECT_THROW(LunisolarCalendar::GetLeapMonth(1900), std::out_of_range);
    // 2021 has no leap month, so a thirteenth month is an error there, though it is valid for
    // 2020.
    EXPECT_THROW(LunisolarCalendar::GetDaysInMonth(2021, 13), std::out_of_range);
    // The festival lookup answers with an empty text where the conversion throws, so a screen can
    // ask for any date.
    EXPECT_EQ(LunarCalendar::GetFestival(DateTime(2101, 1, 29)), "");
}

TEST(LunisolarCalendarTest, ConversionRoundTripsOverTheWholeRange) {
    // The range opens on the first day of a month, so zero is not compared with anything before it
    // is replaced.
    int previousDay = 0;
    for (DateTime d = LunisolarCalendar::MinSupportedDateTime();
         d <= LunisolarCalendar::MaxSupportedDateTime(); d = d.AddDays(1)) {
        const auto lunar = LunisolarCalendar::FromDateTime(d);
        // Turning each date back must give the same date, so no two dates can share a lunar one.
        // ASSERT stops at the first mismatch instead of reporting it for some 73000 days.
        ASSERT_EQ(LunisolarCalendar::ToDateTime(lunar.year, lunar.month, lunar.day), d)
            << d.ToString();
        // Within a month the day goes up by one at each step; only a new month may start again at
        // 1.
        if (lunar.day != 1) {
            ASSERT_EQ(lunar.day, previousDay + 1) << d.ToString();
        }
        ASSERT_LE(lunar.day, LunisolarCalendar::GetDaysInMonth(lunar.year, lunar.month));
        previousDay = lunar.day;
    }
}

TEST(LunarCalendarTest, FestivalTable) {
    struct Case {
        int month, day;
        const char* name;
    };
    // Months are given by name number, not by counted place. The last four rows lie next to or
    // between festivals and must stay empty.
    const Case cases[] = {
        {1, 1, "春节"},   {1, 15, "元宵节"}, {2, 2, "龙抬头"},  {3, 3, "上巳节"}, {5, 5, "端午节"},
        {7, 7, "七夕节"}, {7, 15, "中元节"}, {8, 15, "中秋节"}, {9, 9, "重阳节"}, {12, 8, "腊八"},
        {1, 2, ""},       {8, 16, ""},       {12, 9, ""},       {4, 4, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LunarCalendar::GetChinaCalendarMsg(2025, c.month, c.day), c.name)
            << c.month << "/" << c.day;
    }
}

TEST(LunarCalendarTest, NewYearsEveIsTheLastDayOfTheTwelfthMonth) {
    // 2024 has no leap month and a 29-day twelfth month. 2023 and 2020 have leap months, so their
    // twelfth month is the thirteenth in counted order: 30 days, where the counted twelfth (the
    // eleventh month) has 29.
    EXPECT_EQ(LunarCalendar::GetChinaCalendarMsg(2024, 12, 29), "除夕");
    EXPECT_EQ(LunarCalendar::GetChinaCalendarMsg(2024, 12, 30), "");
    EXPECT_EQ(LunarCalendar::GetChinaCalendarMsg(2023, 12, 30), "除夕");
    EXPECT_EQ(LunarCalendar::GetChinaCalendarMsg(2023, 12, 29), "");
    EXPECT_EQ(LunarCalendar::GetChinaCalendarMsg(2020, 12, 30), "除夕");
    EXPECT_EQ(LunarCalendar::GetChinaCalendarMsg(2020, 12, 29), "");
    // The day before the new year of 29 January 2025, reached here through the calendar date
    // instead of month and day.
    EXPECT_EQ(LunarCalendar::GetFestival(DateTime(2025, 1, 28)), "除夕");
    EXPECT_EQ(LunarCalendar::GetFestival(DateTime(2024, 2, 9)), "除夕");
    EXPECT_EQ(LunarCalendar::GetFestival(DateTime(2021, 2, 11)), "除夕");
    EXPECT_EQ(LunarCalendar::GetFestival(DateTime(2021, 2, 10)), "");
    EXPECT_EQ(LunarCalendar::GetFestival(DateTime(2025, 1, 7)), "腊八");
}

TEST(LunarCalendarTest, FestivalsOfKnownDays) {
    struct Case {
        DateTime date;
        const char* name;
    };
    // The last two rows lie one day after 清明节 and 冬至, which follow the sun and not the lunar
    // month, and show that each covers a single day.
    const Case cases[] = {
        {DateTime(2025, 1, 29), "春节"},   {DateTime(2025, 2, 12), "元宵节"},
        {DateTime(2020, 6, 25), "端午节"},  // the fifth month after a leap fourth month
        {DateTime(2020, 5, 27), ""},        // 闰四月初五 is not 端午节
        // A leap month repeats the month's name, not its festival: each is kept once a year.
        {DateTime(2009, 5, 28), "端午节"}, {DateTime(2009, 6, 27), ""},   // 闰五月初五
        {DateTime(2023, 2, 21), "龙抬头"}, {DateTime(2023, 3, 23), ""},   // 闰二月初二
        {DateTime(2014, 10, 2), "重阳节"}, {DateTime(2014, 11, 1), ""},   // 闰九月初九
        {DateTime(2006, 7, 31), "七夕节"}, {DateTime(2006, 8, 30), ""},   // 闰七月初七
        {DateTime(2006, 8, 8), "中元节"},  {DateTime(2006, 9, 7), ""},    // 闰七月十五
        {DateTime(2025, 8, 29), "七夕节"}, {DateTime(2025, 9, 6), "中元节"},
        {DateTime(2025, 10, 6), "中秋节"}, {DateTime(2025, 10, 29), "重阳节"},
        {DateTime(2024, 4, 4), "清明节"},  {DateTime(2024, 12, 21), "冬至"},
        {DateTime(2024, 4, 5), ""},        {DateTime(2024, 12, 22), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LunarCalendar::GetFestival(c.date), c.name) << c.date.ToString();
}

TEST(LunarCalendarTest, TodaysFestivalFollowsTheClock) {
    engine::VirtualClock clock(DateTime(2025, 10, 6, 20, 0, 0));
    // While this object lives, the call without a date takes today from the virtual clock, so the
    // result does not depend on the day the test runs.
    engine::ScopedClock use(clock);
    EXPECT_EQ(LunarCalendar::GetFestival(), "中秋节");
    // One second past midnight is enough: the festival must be worked out anew at each call, not
    // kept from the first.
    clock.Set(DateTime(2025, 10, 7, 0, 0, 1));
    EXPECT_EQ(LunarCalendar::GetFestival(), "");
}

}  // namespace
}  // namespace KeltoProject::Commons
