#include "src/schedule/ActivityRecurrence.h"

#include "src/core/CommonUtils.h"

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
    const int64_t timeOfDay = item.Deadline.TimeOfDay().Ticks();
    copy->Deadline =
        DateTime(day.midnightTicks + timeOfDay - timeOfDay % engine::TimeSpan::TicksPerSecond);
    return copy;
}

void ActivityRecurrence::MarkMonth(const ActivityData& item, int year, int month,
                                   std::vector<bool>& days) {
    const int n = static_cast<int>(days.size());
    const DateTime start(year, month, 1);
    const DateTime end = EndOfDay(DateTime(year, month, n));
    const DateTime& first = item.Deadline;
    switch (item.RRuleType) {
        case RepeatStatus::EveryDay: {
            if (first > end) return;
            const int from = first <= start ? 1 : first.Day();
            for (int d = from; d <= n; ++d) days[d - 1] = true;
            return;
        }
        case RepeatStatus::EveryWeek: {
            const DateTime firstDay = first.Date();
            for (DateTime w = Commons::CommonUtils::GetEachMonthFirstWeek(start, first.DayOfWeek());
                 w <= end; w = w.AddDays(7)) {
                if (w >= firstDay) days[w.Day() - 1] = true;
            }
            return;
        }
        case RepeatStatus::EveryMonth:
            if (first.Day() <= n && year * 12 + month >= first.Year() * 12 + first.Month()) {
                days[first.Day() - 1] = true;
            }
            return;
        case RepeatStatus::NoRepeat:
            return;
    }
}

}  // namespace KeltoProject::Controllers
