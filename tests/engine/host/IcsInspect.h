/*
 * Reads a calendar file back through libical and flattens it into plain structs that hold no
 * libical object. ReadIcs loads the whole file, parses it, counts the parse errors over the
 * component tree and turns each VEVENT directly under the root into an IcsEvent; FindEvent then
 * looks one up by UID. The tree is freed before ReadIcs returns, so what is kept are copies.
 */
#pragma once

#include <libical/ical.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace engine::test {

// What a calendar file holds, as libical reads it back.
struct IcsEvent {
    std::string uid, summary, description, dtstart, rrule;
    bool floatingStart = false;
    std::vector<int> alarmOffsetsSeconds;  // trigger durations relative to the start
};

struct IcsFile {
    bool parsed = false;  // a VCALENDAR came back
    int parseErrors = 0;  // X-LIC-ERROR properties libical adds for what it could not read
    std::string version;
    std::vector<IcsEvent> events;
};

// libical counts only a component's own properties, so the children are added by recursion; an
// error on a VALARM inside a VEVENT would be missed otherwise.
inline int CountErrors(icalcomponent* c) {
    int n = icalcomponent_count_properties(c, ICAL_XLICERROR_PROPERTY);
    for (icalcomponent* child = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); child;
         child = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT)) {
        n += CountErrors(child);
    }
    return n;
}

inline IcsEvent ReadEvent(icalcomponent* ev) {
    IcsEvent e;
    if (const char* s = icalcomponent_get_uid(ev)) e.uid = s;
    if (const char* s = icalcomponent_get_summary(ev)) e.summary = s;
    if (const char* s = icalcomponent_get_description(ev)) e.description = s;
    const icaltimetype start = icalcomponent_get_dtstart(ev);
    e.dtstart = icaltime_as_ical_string(start);
    e.floatingStart = start.zone == nullptr && !icaltime_is_utc(start);
    if (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY)) {
        icalrecurrencetype rule = icalproperty_get_rrule(p);
        e.rrule = icalrecurrencetype_as_string(&rule);
    }
    for (icalcomponent* a = icalcomponent_get_first_component(ev, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(ev, ICAL_VALARM_COMPONENT)) {
        icalproperty* trigger = icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY);
        if (trigger) {
            // A trigger of -PT15M becomes -900. An alarm without a trigger adds no entry, so the
            // list can be shorter than the event's alarms.
            e.alarmOffsetsSeconds.push_back(
                icaldurationtype_as_int(icalproperty_get_trigger(trigger).duration));
        }
    }
    return e;
}

inline IcsFile ReadIcs(const std::filesystem::path& file) {
    IcsFile out;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    icalcomponent* cal = icalparser_parse_string(text.str().c_str());
    // The defaults stand here: parsed is false and there are no events. Nothing needs freeing.
    if (!cal) return out;
    out.parsed = icalcomponent_isa(cal) == ICAL_VCALENDAR_COMPONENT;
    out.parseErrors = CountErrors(cal);
    if (icalproperty* v = icalcomponent_get_first_property(cal, ICAL_VERSION_PROPERTY)) {
        out.version = icalproperty_get_version(v);
    }
    for (icalcomponent* ev = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); ev;
         ev = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
        out.events.push_back(ReadEvent(ev));
    }
    icalcomponent_free(cal);
    return out;
}

// The result points into file.events, so the IcsFile must outlive it and stay unchanged. The first
// match wins if a UID occurs twice; null means none matched.
inline const IcsEvent* FindEvent(const IcsFile& file, const std::string& uid) {
    for (const auto& e : file.events) {
        if (e.uid == uid) return &e;
    }
    return nullptr;
}

}  // namespace engine::test
