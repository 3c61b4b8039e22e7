#pragma once

#include <optional>

#include "src/models/RepeatStatus.h"

namespace KeltoProject::Sentence {

// Which kind of day the sentence named.
enum class DayKind {
    None,
    Relative,  // 今天, 明天, 三天后: RelativeDays from today
    Weekday,   // 周三, 下周一: Weekday in week WeekOffset (-1: the nearest one)
    Date,      // 3月5日, 2025年3月5日: Year (0 when not said), Month, DayOfMonth
    MonthDay,  // 5号, 下个月5号: DayOfMonth, MonthOffset when MonthSaid
    MonthEnd,  // 月底, 下个月底: MonthOffset
    Workday,   // 工作日: the nearest workday
};

// Parts of the day that turn a spoken hour into a clock hour.
enum class DayPeriod { None, Morning, Noon, Afternoon, Dusk, Evening, Dawn, Midnight };

// What the scanner found, word by word, before it is turned into a date and time.
struct SentenceReading {
    DayKind Day = DayKind::None;
    int RelativeDays = 0;
    int WeekOffset = -1;
    int Weekday = 0;  // 0 = Sunday
    int Year = 0;
    int Month = 0;
    int MonthOffset = 0;
    bool MonthSaid = false;
    int DayOfMonth = 0;
    DayPeriod Period = DayPeriod::None;
    int Hour = -1;  // as spoken, before the period is applied; -1 when none
    int Minute = 0;
    bool TwentyFourHour = false;  // 15:30, 9:00: written on a 24-hour clock
    std::optional<int> OffsetMinutes;  // 半小时后: from now
    Models::RepeatStatus Repeat = Models::RepeatStatus::NoRepeat;
    bool Workdays = false;
    std::optional<int> Advance;

    bool HasClock() const { return Hour >= 0 || OffsetMinutes.has_value(); }
};

}  // namespace KeltoProject::Sentence
