#include "src/schedule/ActivityRecurrence.h"

namespace KeltoProject::Controllers {

using engine::DateTime;
using Models::ActivityData;
using Models::RepeatStatus;

namespace {

DateTime EndOfDay(const DateTime& day) {
    return day.Date().AddTicks(86399 * engine::TimeSpan::TicksPerSecond);
}

}  // namespace

ActivityRecurrence::Day::Day(const DateTime& date)
    : midnightTicks(date.Date().Ticks()),
      endOfDay(EndOfDay(date)),
      weekday(date.DayOfWeek()),
      dayOfMonth(date.Day()) {}

bool ActivityRecurrence::OccursOn(const ActivityData& item, const Day& day) {
    if (item.Deadline > day.endOfDay) return false;
    switch (item.RRuleType) {
        case RepeatStatus::EveryDay:
            return true;
        case RepeatStatus::EveryWeek:
            return day.weekday == item.Deadline.DayOfWeek();
        case RepeatStatus::EveryMonth:
            return day.dayOfMonth == item.Deadline.Day();
        case RepeatStatus::NoRepeat:
            return false;
    }
    return false;
}

Models::ActivityPtr ActivityRecurrence::OccurrenceCopy(const ActivityData& item, const Day& day) {
    // A plain copy gives what writing the item as JSON and reading it back gives: every field
    // survives that round trip unchanged, and FinishSet is a value, so the copy owns its own.
    auto copy = std::make_shared<ActivityData>(item);
    copy->Deadline = OccurrenceDeadline(item, day);
    return copy;
}

DateTime ActivityRecurrence::OccurrenceDeadline(const ActivityData& item, const Day& day) {
    const int64_t timeOfDay = item.Deadline.TimeOfDay().Ticks();
    return DateTime(day.midnightTicks + timeOfDay - timeOfDay % engine::TimeSpan::TicksPerSecond);
}

ActivityRecurrence::Month::Month(int y, int m)
    : year(y),
      month(m),
      days(DateTime::DaysInMonth(y, m)),
      start(y, m, 1),
      end(EndOfDay(DateTime(y, m, days))),
      firstWeekday(start.DayOfWeek()) {}

void ActivityRecurrence::MarkMonth(const ActivityData& item, const Month& month,
                                   std::vector<bool>& days) {
    const int n = static_cast<int>(days.size());
    const DateTime& first = item.Deadline;
    switch (item.RRuleType) {
        case RepeatStatus::EveryDay: {
            if (first > month.end) return;
            const int from = first <= month.start ? 1 : first.Day();
            for (int d = from; d <= n; ++d) days[d - 1] = true;
            return;
        }
        case RepeatStatus::EveryWeek: {
            if (first > month.end) return;
            const int from = first <= month.start ? 1 : first.Day();
            // Day numbers, not dates: the first day of the month on the item's weekday, then
            // every seventh, from the item's own first day on.
            for (int d = 1 + (first.DayOfWeek() - month.firstWeekday + 7) % 7; d <= n; d += 7) {
                if (d >= from) days[d - 1] = true;
            }
            return;
        }
        case RepeatStatus::EveryMonth: {
            const int day = first.Day();
            if (day <= n && month.year * 12 + month.month >= first.Year() * 12 + first.Month()) {
                days[day - 1] = true;
            }
            return;
        }
        case RepeatStatus::NoRepeat:
            return;
    }
}

}  // namespace KeltoProject::Controllers
