#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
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

// A calendar kept in one iCalendar file: one VEVENT per event, its UID the event id. The file
// is read once (again only when someone else changed it) and replaced whole, atomically, after
// each change, or once for a batch of changes made while the calendar is held.
class IcsCalendar {
  public:
    explicit IcsCalendar(std::filesystem::path file);
    IcsCalendar(const IcsCalendar&) = delete;
    IcsCalendar& operator=(const IcsCalendar&) = delete;

    // The new event's UID. Throws std::invalid_argument for a rule libical cannot read and
    // std::runtime_error when the file cannot be written.
    std::string Add(const CalendarEvent& event);
    // Removes the events with these UIDs; ids that name no event are ignored. The file is
    // written only when something was removed. Returns the number removed.
    int Delete(const std::vector<std::string>& uids);
    // Gives the event `from` the UID `to`, so an event that came from another calendar keeps
    // its name there. False when there is no event `from` or `to` names one already.
    bool Rename(const std::string& from, const std::string& to);

    // From now on changes stay in memory until Flush(): a batch writes the file once.
    void Hold() { _held = true; }
    // Writes the changes not yet in the file. Throws std::runtime_error when it cannot.
    void Flush();

    const std::filesystem::path& File() const { return _file; }

  private:
    // Each atomic write makes a new file, so its inode tells one write from the next.
    struct Stamp {
        uint64_t inode = 0;
        int64_t size = 0;
        int64_t modified = 0;  // ns
        bool operator==(const Stamp&) const = default;
    };
    // One event as its text; the ones made here keep what they were made from, so a new UID
    // is written without reading the text back.
    struct Entry {
        std::string uid;
        std::string text;
        std::optional<CalendarEvent> made;
        std::string rule;
        int64_t stamp = 0;
    };

    void Load();
    void Changed();
    Stamp OnDisk() const;

    std::filesystem::path _file;
    bool _loaded = false;
    std::string _head;    // the calendar's own properties and the components that are no events
    std::list<Entry> _entries;
    std::unordered_map<std::string, std::list<Entry>::iterator> _byUid;
    Stamp _seen;  // the file as last read or written, to notice another writer
    bool _held = false;
    bool _dirty = false;
};

}  // namespace engine
