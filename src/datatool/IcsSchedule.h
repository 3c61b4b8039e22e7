#pragma once

#include <string>
#include <vector>

#include "src/models/ActivityData.h"
#include "src/models/LocalData.h"

namespace KeltoProject::DataTool {

// The schedule as iCalendar text, both ways. One VEVENT an item: DTSTART in local wall-clock
// time (no zone, as the app's deadlines are), SUMMARY, DESCRIPTION, an RRULE for a repeat and a
// display VALARM unless the item has no reminder. Finished occurrences travel as one
// X-KELTO-DONE property each, holding the occurrence's start; calendars ignore it, an import
// here restores it.
class IcsSchedule {
  public:
    struct Skipped {
        std::string title;
        std::string start;  // as the file gives it, for the user to find the event
        std::string reason;
    };
    struct Parsed {
        std::vector<Models::ActivityPtr> items;  // new items, no LocalId yet
        std::vector<Skipped> skipped;
        std::vector<Skipped> cut;  // imported with a shortened title
    };

    IcsSchedule() = delete;

    // Every item of the store: one-time items by day, then the repeating ones.
    static std::string Export(const Models::LocalData& data);
    // The VEVENTs the app can hold: one-time, daily, weekly (on the start's weekday) and
    // monthly (on the start's day) without an end; the rest, and events with a date, rule or
    // zone that cannot be real, are named in `skipped` with the reason. Throws
    // std::runtime_error for text that is not an iCalendar.
    static Parsed Import(const std::string& text);
};

}  // namespace KeltoProject::DataTool
