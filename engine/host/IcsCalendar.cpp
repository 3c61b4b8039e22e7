/*
 * Keeps an iCalendar file in memory as a list of event texts plus one block, _head, for everything
 * else, and edits it by adding, dropping or replacing whole texts. Add, Delete and Rename call
 * Load before they touch the entries, change _entries and _byUid together, and finish with
 * Changed. That writes the whole file through Flush, or leaves the change waiting while the
 * calendar is held. Objects parsed by libical live only within the function that made them; what
 * stays is text.
 */
#include "engine/host/IcsCalendar.h"

#include <libical/ical.h>
#include <sys/stat.h>

#include <ctime>
#include <memory>
#include <random>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/host/IcsEventText.h"

namespace engine {
namespace {

struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentFree>;

constexpr const char* kNewHead = "VERSION:2.0\r\nPRODID:-//Kelto//Desktop host//ZH\r\n";

// The _r printers hand over a buffer that the caller must free, so the text is copied out first; a
// null result becomes an empty string.
std::string Printed(icalcomponent* c) {
    char* text = icalcomponent_as_ical_string_r(c);
    std::string out = text ? text : "";
    icalmemory_free_buffer(text);
    return out;
}

std::string Printed(icalproperty* p) {
    char* text = icalproperty_as_ical_string_r(p);
    std::string out = text ? text : "";
    icalmemory_free_buffer(text);
    return out;
}

std::string NewUid() {
    static std::mt19937_64 rng{std::random_device{}()};
    static const char* digits = "0123456789abcdef";
    std::string uid;
    // Dashes go in before digits 8, 12, 16 and 20, which groups the 32 digits as 8-4-4-4-12: 36
    // characters, then the suffix.
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) uid += '-';
        uid += digits[rng() % 16];
    }
    return uid + "@kelto";
}

// The rule as libical writes it back (it drops a default INTERVAL=1, for one).
std::string NormalisedRule(const std::string& rule) {
    // icalerrno keeps its value from earlier calls, so it is cleared first; otherwise an old error
    // would make a good rule look unreadable.
    icalerror_clear_errno();
    icalrecurrencetype recurrence = icalrecurrencetype_from_string(rule.c_str());
    if (recurrence.freq == ICAL_NO_RECURRENCE || icalerrno != ICAL_NO_ERROR) {
        icalerror_clear_errno();
        throw std::invalid_argument("unreadable repeat rule: " + rule);
    }
    char* text = icalrecurrencetype_as_string_r(&recurrence);
    std::string out = text ? text : "";
    icalmemory_free_buffer(text);
    return out;
}

// The parser marks what it could not read with X-LIC-ERROR; those notes are not ours to keep.
void DropParserNotes(icalcomponent* c) {
    // Collected first and removed afterwards, because removing a property while walking the
    // component would disturb the iterator that the component itself holds.
    std::vector<icalproperty*> notes;
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY)) {
        notes.push_back(p);
    }
    for (icalproperty* p : notes) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
    for (icalcomponent* child = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); child;
         child = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT)) {
        DropParserNotes(child);
    }
}

// The calendar in the file; nullptr when there is none. A file libical cannot read is kept
// beside it rather than overwritten, so nothing the user had is lost.
ComponentPtr ReadCalendar(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return nullptr;
    const std::string text = ReadFileBytes(file);
    ComponentPtr parsed(icalparser_parse_string(text.c_str()));
    if (parsed && icalcomponent_isa(parsed.get()) == ICAL_VCALENDAR_COMPONENT) {
        DropParserNotes(parsed.get());
        return parsed;
    }
    // For calendar.ics the name becomes calendar.ics.unreadable. Text that parses to something
    // other than a VCALENDAR at the top takes this way too.
    auto aside = file;
    aside += ".unreadable";
    std::filesystem::rename(file, aside, ec);
    Log::Warning("calendar file unreadable, moved to " + aside.string());
    return nullptr;
}

// The text of a stored event under another UID.
std::string Renamed(const std::string& text, const std::string& uid) {
    ComponentPtr event(icalparser_parse_string(text.c_str()));
    if (!event) return text;
    icalcomponent_set_uid(event.get(), uid.c_str());
    return Printed(event.get());
}

}  // namespace

IcsCalendar::IcsCalendar(std::filesystem::path file) : _file(std::move(file)) {}

IcsCalendar::Stamp IcsCalendar::OnDisk() const {
    struct stat info {};
    // A missing file gives the all-zero stamp, so a file that was missing at the last look and
    // still is counts as unchanged.
    if (::stat(_file.c_str(), &info) != 0) return {};
    return {static_cast<uint64_t>(info.st_ino), static_cast<int64_t>(info.st_size),
            static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

// The calendar in memory; read again when another writer replaced the file, unless changes
// of ours are still waiting for it.
void IcsCalendar::Load() {
    if (_loaded && (_dirty || OnDisk() == _seen)) return;
    _entries.clear();
    _byUid.clear();
    _head = kNewHead;
    if (ComponentPtr calendar = ReadCalendar(_file)) {
        // The file's own properties replace the default head, so its VERSION and PRODID are
        // written back instead of ours.
        _head.clear();
        for (icalproperty* p = icalcomponent_get_first_property(calendar.get(), ICAL_ANY_PROPERTY);
             p; p = icalcomponent_get_next_property(calendar.get(), ICAL_ANY_PROPERTY)) {
            _head += Printed(p);
        }
        for (icalcomponent* c = icalcomponent_get_first_component(calendar.get(), ICAL_ANY_COMPONENT);
             c; c = icalcomponent_get_next_component(calendar.get(), ICAL_ANY_COMPONENT)) {
            const char* uid = icalcomponent_isa(c) == ICAL_VEVENT_COMPONENT ? icalcomponent_get_uid(c)
                                                                            : nullptr;
            // Other components, events without a UID and repeats of a UID are kept as plain text
            // in _head. Of two events with UID "a", the first becomes an entry and the second goes
            // here: it is written back, but Delete and Rename cannot reach it.
            if (!uid || _byUid.contains(uid)) {
                _head += Printed(c);
                continue;
            }
            // No CalendarEvent is stored for an event read from the file, which tells Rename to
            // work from the text.
            _entries.push_back({uid, Printed(c), std::nullopt, "", 0});
            // The map stores list iterators; they stay valid while other entries are added or
            // erased, which a vector would not give.
            _byUid.emplace(uid, std::prev(_entries.end()));
        }
    }
    _loaded = true;
    _seen = OnDisk();
}

void IcsCalendar::Changed() {
    _dirty = true;
    if (_held) return;
    try {
        Flush();
    } catch (...) {
        // The change failed: the next one starts again from the file, without it.
        _loaded = false;
        // Cleared together with _loaded, so that a later Flush does not write the failed change
        // after all.
        _dirty = false;
        throw;
    }
}

// When the write throws, _dirty stays set, so a caller that holds the calendar can call Flush
// again.
void IcsCalendar::Flush() {
    if (!_dirty) return;
    std::string data = "BEGIN:VCALENDAR\r\n" + _head;
    for (const Entry& entry : _entries) data += entry.text;
    data += "END:VCALENDAR\r\n";
    WriteFileAtomically(_file, data);
    _dirty = false;
    // Remembers the stamp of our own write, so the next Load does not take it for another
    // writer's.
    _seen = OnDisk();
}

std::string IcsCalendar::Add(const CalendarEvent& event) {
    // Read the rule first: a bad one leaves the file untouched.
    std::string rule = event.rule.empty() ? "" : NormalisedRule(event.rule);
    Load();
    // The normalised rule and the creation time stay with the entry, so Rename can build the text
    // again with only the UID different.
    Entry entry{NewUid(), "", event, std::move(rule), static_cast<int64_t>(std::time(nullptr))};
    entry.text = IcsEventText::Of(entry.uid, event, entry.rule, entry.stamp);
    const std::string uid = entry.uid;
    _entries.push_back(std::move(entry));
    _byUid.emplace(uid, std::prev(_entries.end()));
    Changed();
    return uid;
}

int IcsCalendar::Delete(const std::vector<std::string>& uids) {
    if (uids.empty()) return 0;
    Load();
    int removed = 0;
    for (const auto& uid : uids) {
        const auto it = _byUid.find(uid);
        // An id listed twice is found only the first time: {"a", "a", "x"} with just "a" in the
        // calendar returns 1.
        if (it == _byUid.end()) continue;
        _entries.erase(it->second);
        _byUid.erase(it);
        ++removed;
    }
    if (removed > 0) Changed();
    return removed;
}

bool IcsCalendar::Rename(const std::string& from, const std::string& to) {
    Load();
    const auto it = _byUid.find(from);
    // Renaming an event to its own UID also returns false, since that UID is already in the map.
    if (it == _byUid.end() || _byUid.contains(to)) return false;
    Entry& entry = *it->second;
    entry.uid = to;
    entry.text = entry.made ? IcsEventText::Of(to, *entry.made, entry.rule, entry.stamp)
                            : Renamed(entry.text, to);
    _byUid.emplace(to, it->second);
    // Erased by key and not through the iterator, because the emplace before it may rehash the map
    // and invalidate it.
    _byUid.erase(from);
    Changed();
    return true;
}

}  // namespace engine
