#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// One event as the app hands it to the phone calendar.
struct CalendarEvent {
    std::string title;
    std::string description;
    int64_t start = 0;    // Unix seconds
    int32_t advance = 0;  // reminder minutes before the start; -2 = no reminder
    std::string rule;     // an iCalendar RRULE value such as "FREQ=DAILY", empty = one-time
};

// A calendar kept in one iCalendar file: one VEVENT per event, its UID the event id. Every
// change rereads the file and replaces it whole, atomically.
class IcsCalendar {
  public:
    explicit IcsCalendar(std::filesystem::path file);

    // The new event's UID. Throws std::invalid_argument for a rule libical cannot read and
    // std::runtime_error when the file cannot be written.
    std::string Add(const CalendarEvent& event);
    // Removes the events with these UIDs; ids that name no event are ignored. The file is
    // written only when something was removed. Returns the number removed.
    int Delete(const std::vector<std::string>& uids);

    const std::filesystem::path& File() const { return _file; }

  private:
    std::filesystem::path _file;
};

}  // namespace engine
