#pragma once

#include <optional>

#include "engine/base/DateTime.h"
#include "src/sentence/SentenceReading.h"

namespace KeltoProject::Sentence {

// The time a reading names, as of a given now.
struct ResolvedTime {
    std::optional<engine::DateTime> When;
    bool MovedToNext = false;
};

// Turns the words a sentence said (a day, a part of the day, an hour) into one wall-clock time.
// A time said without the day it falls on that has already passed moves to its next
// occurrence; one said with its day ("今天三点") stays where it was said.
class ReadingResolver {
  public:
    static ResolvedTime Resolve(const SentenceReading& reading, const engine::DateTime& now);

  private:
    // How a past time moves on to its next occurrence.
    enum class Rollover { Stay, NextDay, NextWeek, NextYear, NextMonth, NextMonthEnd, NextWorkday };
    struct BaseDay {
        std::optional<engine::DateTime> Day;
        Rollover Next = Rollover::Stay;
    };

    static BaseDay DayOf(const SentenceReading& reading, const engine::DateTime& today);
    static BaseDay DateDay(const SentenceReading& reading, const engine::DateTime& today);
    static BaseDay MonthDay(const SentenceReading& reading, const engine::DateTime& today);
    static engine::DateTime NextOccurrence(const engine::DateTime& when, Rollover next,
                                           const SentenceReading& reading);
    // The clock hour (0 … 48: past 24 is the next day) an hour said in a part of the day means.
    static int ClockHour(int hour, DayPeriod period);
    static int PeriodDefaultHour(DayPeriod period);
};

}  // namespace KeltoProject::Sentence
