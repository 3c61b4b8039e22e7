#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/host/IcsCalendar.h"

namespace engine {

// One VEVENT of the calendar mirror as iCalendar text, written directly: a calendar of many
// thousands of events is written in a blink, where building and printing libical's tree for
// each costs more than the whole import that made them.
class IcsEventText {
  public:
    IcsEventText() = delete;

    // The event's text, its lines folded. `rule` is a normalised RRULE value or empty;
    // `stamp` the DTSTAMP in Unix seconds.
    static std::string Of(std::string_view uid, const CalendarEvent& event,
                          std::string_view rule, int64_t stamp);
    // A TEXT value with its commas, semicolons, backslashes and line breaks escaped.
    static std::string Escaped(std::string_view text);
    // Appends "name:value" and CRLF, folded into lines of at most 75 octets, never inside a
    // UTF-8 sequence.
    static void AppendLine(std::string& out, std::string_view name, std::string_view value);
};

}  // namespace engine
