#pragma once

#include <string>
#include <vector>

#include "src/models/ActivityData.h"
#include "src/models/LocalData.h"

namespace KeltoProject::DataTool {

// The schedule as iCalendar text, both ways. One VEVENT an item, its UID the item's event id:
// DTSTART in the local zone, named with its VTIMEZONE so that a device elsewhere reads the same
// instant (a date alone for an all-day item), SUMMARY, DESCRIPTION, an RRULE for a repeat and a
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
        // Occurrences a series here still has but the calendar left out or moved; they are
        // marked done, as an item cannot leave out one occurrence.
        std::vector<Skipped> leftOut;
        std::vector<Skipped> guessed;  // imported with a zone nobody knows taken as local time
    };

    IcsSchedule() = delete;

    // Every item of the store: one-time items by day, then the repeating ones.
    static std::string Export(const Models::LocalData& data);
    // One item alone, as a calendar server stores it.
    static std::string EventText(const Models::ActivityData& item);
    // The UID of the item's event: the one it came with (or its mirror's), else one of its own.
    static std::string UidOf(const Models::ActivityData& item);
    // The VEVENTs the app can hold: one-time, daily, weekly (on the start's weekday) and
    // monthly (on the start's day) without an end; a moved occurrence as an item of its own.
    // The rest, cancelled events, and events with a date, rule or zone that cannot be real, are
    // named in `skipped` with the reason. Each item's EventId is its event's UID ("-1" for an
    // event without one). Throws std::runtime_error for text that is not an iCalendar.
    static Parsed Import(const std::string& text);
};

}  // namespace KeltoProject::DataTool
