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

namespace engine {
namespace {

struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentFree>;

void DropParserNotes(icalcomponent* c);

ComponentPtr NewCalendar() {
    return ComponentPtr(
        icalcomponent_vanew(ICAL_VCALENDAR_COMPONENT, icalproperty_new_version("2.0"),
                            icalproperty_new_prodid("-//Kelto//Desktop host//ZH"), nullptr));
}

// The calendar in the file, or a new one. A file libical cannot read is kept beside it rather
// than overwritten, so nothing the user had is lost.
ComponentPtr LoadCalendar(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return NewCalendar();
    const std::string text = ReadFileBytes(file);
    ComponentPtr parsed(icalparser_parse_string(text.c_str()));
    if (parsed && icalcomponent_isa(parsed.get()) == ICAL_VCALENDAR_COMPONENT) {
        DropParserNotes(parsed.get());
        return parsed;
    }
    auto aside = file;
    aside += ".unreadable";
    std::filesystem::rename(file, aside, ec);
    Log::Warning("calendar file unreadable, moved to " + aside.string());
    return NewCalendar();
}

void SaveCalendar(const std::filesystem::path& file, icalcomponent* calendar) {
    char* text = icalcomponent_as_ical_string_r(calendar);
    const std::string data = text ? text : "";
    icalmemory_free_buffer(text);
    WriteFileAtomically(file, data);
}

std::string NewUid() {
    static std::mt19937_64 rng{std::random_device{}()};
    static const char* digits = "0123456789abcdef";
    std::string uid;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) uid += '-';
        uid += digits[rng() % 16];
    }
    return uid + "@kelto";
}

// Local wall-clock time without a zone ("floating"): the app's times are local, and a weekly
// rule's BYDAY names the local weekday, which a UTC start could shift to the day before.
icaltimetype FloatingLocalTime(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    icaltimetype time = icaltime_null_time();
    time.year = local.tm_year + 1900;
    time.month = local.tm_mon + 1;
    time.day = local.tm_mday;
    time.hour = local.tm_hour;
    time.minute = local.tm_min;
    time.second = local.tm_sec;
    return time;
}

icalproperty* RuleProperty(const std::string& rule) {
    icalerror_clear_errno();
    const icalrecurrencetype recurrence = icalrecurrencetype_from_string(rule.c_str());
    if (recurrence.freq == ICAL_NO_RECURRENCE || icalerrno != ICAL_NO_ERROR) {
        icalerror_clear_errno();
        throw std::invalid_argument("unreadable repeat rule: " + rule);
    }
    return icalproperty_new_rrule(recurrence);
}

icalcomponent* Alarm(const CalendarEvent& event) {
    icaltriggertype trigger{};
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_from_int(-event.advance * 60);
    // A display alarm must carry a text.
    const std::string text = event.title.empty() ? "日程提醒" : event.title;
    return icalcomponent_vanew(ICAL_VALARM_COMPONENT, icalproperty_new_action(ICAL_ACTION_DISPLAY),
                               icalproperty_new_description(text.c_str()),
                               icalproperty_new_trigger(trigger), nullptr);
}

// libical reads an empty text property back as an error, so an empty text is left out.
void AddText(icalcomponent* c, icalproperty* (*make)(const char*), const std::string& text) {
    if (!text.empty()) icalcomponent_add_property(c, make(text.c_str()));
}

// The parser marks what it could not read with X-LIC-ERROR; those notes are not ours to keep.
void DropParserNotes(icalcomponent* c) {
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

// The events of the calendar by UID.
std::unordered_map<std::string, icalcomponent*> IndexOf(icalcomponent* calendar) {
    std::unordered_map<std::string, icalcomponent*> events;
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        if (const char* uid = icalcomponent_get_uid(c)) events.emplace(uid, c);
    }
    return events;
}

}  // namespace

void IcsCalendar::ComponentFree::operator()(icalcomponent* c) const {
    icalcomponent_free(c);
}

IcsCalendar::IcsCalendar(std::filesystem::path file) : _file(std::move(file)) {}

IcsCalendar::~IcsCalendar() = default;

IcsCalendar::Stamp IcsCalendar::OnDisk() const {
    struct stat info {};
    if (::stat(_file.c_str(), &info) != 0) return {};
    return {static_cast<uint64_t>(info.st_ino), static_cast<int64_t>(info.st_size),
            static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

// The calendar in memory; read again when another writer replaced the file, unless changes
// of ours are still waiting for it.
icalcomponent* IcsCalendar::Loaded() {
    if (_calendar && (_dirty || OnDisk() == _seen)) return _calendar.get();
    _calendar.reset(LoadCalendar(_file).release());
    _events = IndexOf(_calendar.get());
    _seen = OnDisk();
    return _calendar.get();
}

void IcsCalendar::Changed() {
    _dirty = true;
    if (_held) return;
    try {
        Flush();
    } catch (...) {
        // The change failed: the next one starts again from the file, without it.
        _calendar.reset();
        _events.clear();
        _dirty = false;
        throw;
    }
}

void IcsCalendar::Flush() {
    if (!_dirty || !_calendar) return;
    SaveCalendar(_file, _calendar.get());
    _dirty = false;
    _seen = OnDisk();
}

std::string IcsCalendar::Add(const CalendarEvent& event) {
    // Read the rule first: a bad one leaves the file untouched.
    icalproperty* rule = event.rule.empty() ? nullptr : RuleProperty(event.rule);
    const std::string uid = NewUid();
    ComponentPtr vevent(icalcomponent_vanew(
        ICAL_VEVENT_COMPONENT, icalproperty_new_uid(uid.c_str()),
        icalproperty_new_dtstamp(icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())),
        icalproperty_new_dtstart(FloatingLocalTime(event.start)), nullptr));
    AddText(vevent.get(), icalproperty_new_summary, event.title);
    AddText(vevent.get(), icalproperty_new_description, event.description);
    if (rule) icalcomponent_add_property(vevent.get(), rule);
    if (event.advance != -2) icalcomponent_add_component(vevent.get(), Alarm(event));

    icalcomponent* calendar = Loaded();
    _events.emplace(uid, vevent.get());
    icalcomponent_add_component(calendar, vevent.release());
    Changed();
    return uid;
}

int IcsCalendar::Delete(const std::vector<std::string>& uids) {
    if (uids.empty()) return 0;
    icalcomponent* calendar = Loaded();
    int removed = 0;
    for (const auto& uid : uids) {
        const auto it = _events.find(uid);
        if (it == _events.end()) continue;
        icalcomponent_remove_component(calendar, it->second);
        icalcomponent_free(it->second);
        _events.erase(it);
        ++removed;
    }
    if (removed > 0) Changed();
    return removed;
}

bool IcsCalendar::Rename(const std::string& from, const std::string& to) {
    Loaded();
    const auto it = _events.find(from);
    if (it == _events.end() || _events.contains(to)) return false;
    icalcomponent* event = it->second;
    icalcomponent_set_uid(event, to.c_str());
    _events.erase(it);
    _events.emplace(to, event);
    Changed();
    return true;
}

}  // namespace engine
