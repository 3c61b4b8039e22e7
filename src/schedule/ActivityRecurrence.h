#pragma once

#include <vector>

#include "engine/base/DateTime.h"
#include "src/models/ActivityData.h"

namespace KeltoProject::Controllers {

// When a repeating item occurs. An item first due at F occurs on day D when F is not later than
// D at 23:59:59 and D matches its kind: every day; the weekday of F; the day of month of F
// (so a month without that day has no occurrence).
class ActivityRecurrence {
  public:
    // The facts of the day asked about, worked out once for a whole list of items.
    struct Day {
        explicit Day(const engine::DateTime& date);
        int64_t midnightTicks = 0;
        engine::DateTime endOfDay;  // 23:59:59
        int weekday = 0;
        int dayOfMonth = 0;
    };

    static bool OccursOn(const Models::ActivityData& item, const Day& day);
    static bool OccursOn(const Models::ActivityData& item, const engine::DateTime& day) {
        return OccursOn(item, Day(day));
    }
    // The occurrence on `day`: a deep copy of the item (its own FinishSet snapshot) due on that
    // day at the item's hour, minute and second, with no fraction and no zone mark.
    static Models::ActivityPtr OccurrenceCopy(const Models::ActivityData& item, const Day& day);
    // The deadline of that occurrence.
    static engine::DateTime OccurrenceDeadline(const Models::ActivityData& item, const Day& day);
    // The facts of the month asked about, worked out once for a whole list of items.
    struct Month {
        Month(int year, int month);
        int year = 0;
        int month = 0;
        int days = 0;
        engine::DateTime start;  // the 1st, 00:00
        engine::DateTime end;    // the last day, 23:59:59
        int firstWeekday = 0;    // of the 1st, Sunday = 0
    };

    // Marks the days (index 0 = day 1) of `month` on which the item occurs.
    static void MarkMonth(const Models::ActivityData& item, const Month& month,
                          std::vector<bool>& days);
};

}  // namespace KeltoProject::Controllers
