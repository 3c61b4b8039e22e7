#include "src/datatool/IcsSchedule.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <map>

#include "src/core/NativeWrapper.h"
#include "src/datatool/IcsZones.h"
#include "src/models/LocalTimeStamps.h"
#include "src/schedule/ActivityRecurrence.h"
#include "src/schedule/ScheduleTitle.h"

namespace KeltoProject::DataTool {

using engine::DateTime;
using Models::ActivityData;
using Models::ActivityPtr;
using Models::RepeatStatus;

namespace {

constexpr const char* kDoneProperty = "X-KELTO-DONE";
// What an event without a title is called: the editor takes no blank title, and the event is
// still the user's (a time, a reminder), so it comes in rather than being dropped.
constexpr const char* kNoTitle = "（无标题）";
constexpr const char* kNoEvent = "-1";

// Freeing a component frees the properties and components added to it as well. So only a root
// belongs in a ComponentPtr, and a child that has been added must not be freed on its own.
struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentFree>;

// Only a time marked as UTC is shifted; any other kind already counts as local wall-clock time.
DateTime LocalOf(const DateTime& t) {
    return t.Kind() == engine::DateTimeKind::Utc ? t.ToLocalTime() : t;
}

// The local wall-clock time of a Unix time stamp, in the zone's offset of that moment.
DateTime LocalOfStamp(std::time_t unix) {
    std::tm local{};
    localtime_r(&unix, &local);
    return DateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                    local.tm_min, local.tm_sec);
}

// The wall-clock time of the occurrence a done mark stands for (it may have been made in
// another zone), or the mark's own local time when it stands for none.
DateTime DoneAt(const ActivityData& a, uint32_t mark) {
    using Controllers::ActivityRecurrence;
    const std::set<uint32_t> one = {mark};
    const DateTime seen = LocalOfStamp(mark);
    if (a.RRuleType == RepeatStatus::NoRepeat) {
        return ActivityData::FinishMarkOf(one, a.Deadline, a.RRuleType) ? LocalOf(a.Deadline)
                                                                        : seen;
    }
    // Zones lie up to 26 hours apart: the occurrence is at most two days from the mark's date.
    for (const int days : {0, -1, 1, -2, 2}) {
        const ActivityRecurrence::Day day(seen.Date().AddDays(days));
        if (!ActivityRecurrence::OccursOn(a, day)) continue;
        const DateTime due = ActivityRecurrence::OccurrenceDeadline(a, day);
        if (ActivityData::FinishMarkOf(one, due, a.RRuleType)) return due;
    }
    return seen;
}

// The null time it starts from has no zone and is not a date alone, so the result is written
// without a zone or a trailing Z.
icaltimetype Floating(const DateTime& t) {
    icaltimetype time = icaltime_null_time();
    time.year = t.Year();
    time.month = t.Month();
    time.day = t.Day();
    time.hour = t.Hour();
    time.minute = t.Minute();
    time.second = t.Second();
    return time;
}

icaltimetype DateOf(const DateTime& t) {
    icaltimetype date = Floating(t);
    date.is_date = 1;
    date.hour = date.minute = date.second = 0;
    return date;
}

// The zone the export writes its times in: the local one, by its IANA name.
struct ExportZone {
    std::string name;  // "" when the local zone has no name libical knows: times float
    icaltimezone* zone = nullptr;
};

ExportZone LocalExportZone() {
    ExportZone local{IcsZones::LocalName()};
    if (!local.name.empty()) local.zone = IcsZones::Find(local.name);
    if (!local.zone) local.name.clear();
    return local;
}

// The zone's definition under its plain IANA name (libical's own carries a prefix).
icalcomponent* TimezoneOf(const ExportZone& local) {
    icalcomponent* vtimezone = icalcomponent_new_clone(icaltimezone_get_component(local.zone));
    icalproperty* tzid = icalcomponent_get_first_property(vtimezone, ICAL_TZID_PROPERTY);
    if (tzid) icalproperty_set_tzid(tzid, local.name.c_str());
    return vtimezone;
}

// A wall-clock time as the export writes it: in the export's zone, or a date for an all-day
// item.
icalproperty* Timed(icalproperty* p, const ExportZone& local, bool allDay) {
    if (!allDay && !local.name.empty()) {
        icalproperty_add_parameter(p, icalparameter_new_tzid(local.name.c_str()));
    }
    return p;
}

icaltimetype WallClockOf(const DateTime& t, bool allDay) {
    return allDay ? DateOf(t) : Floating(t);
}

// A date alone carries no time of day, so its hour, minute and second fields are not read.
DateTime FromFields(const icaltimetype& t) {
    if (t.is_date) return DateTime(t.year, t.month, t.day);
    return DateTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// A time of the file as local wall-clock time: UTC and zoned times are converted, floating
// ones are taken as they are, a date alone is its midnight.
DateTime LocalWallClock(icaltimetype t) {
    if (t.is_date || (!icaltime_is_utc(t) && !t.zone)) return FromFields(t);
    return LocalOfStamp(icaltime_as_timet_with_zone(t, t.zone));
}

// libical takes 30 February or 25:00 as written; "" when the fields name a real moment.
std::string WhyNotAMoment(const icaltimetype& t) {
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > DateTime::DaysInMonth(t.year, t.month)) {
        return "a start date that does not exist";
    }
    if (t.is_date) return "";
    if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 ||
        t.second > 59) {
        return "a start time of day that does not exist";
    }
    return "";
}

// Real zones lie within 14 hours of UTC; 18 leaves room for old local mean times.
constexpr int kMaxZoneOffsetSeconds = 18 * 3600;

std::string WhyNotAStart(icaltimetype t) {
    if (std::string why = WhyNotAMoment(t); !why.empty()) return why;
    if (t.is_date || !t.zone || icaltime_is_utc(t)) return "";
    int daylight = 0;
    const int offset =
        icaltimezone_get_utc_offset(const_cast<icaltimezone*>(t.zone), &t, &daylight);
    if (std::abs(offset) > kMaxZoneOffsetSeconds) {
        const char* id = icaltimezone_get_tzid(const_cast<icaltimezone*>(t.zone));
        return std::string("a time zone offset out of range (") + (id ? id : "") + ")";
    }
    return "";
}

// libical drops a repeat rule it cannot read and leaves an X-LIC-ERROR naming it in its place;
// the part of the rule that fails on its own is named, or the whole rule.
std::string WhyRuleUnreadable(const std::string& error) {
    constexpr std::string_view kLead = "Removing entire property:";
    const auto at = error.find(kLead);
    std::string rule = at == std::string::npos ? "" : error.substr(at + kLead.size());
    rule.erase(0, rule.find_first_not_of(' '));
    if (rule.empty()) return "an empty repeat rule (RRULE)";
    for (size_t begin = 0; begin <= rule.size();) {
        const size_t end = std::min(rule.find(';', begin), rule.size());
        const std::string part = rule.substr(begin, end - begin);
        const std::string alone = (part.rfind("FREQ=", 0) == 0 ? "" : "FREQ=DAILY;") + part;
        if (icalrecurrencetype_from_string(alone.c_str()).freq == ICAL_NO_RECURRENCE) {
            icalerror_clear_errno();
            return "a repeat rule with a bad part " + part;
        }
        begin = end + 1;
    }
    return "a repeat rule that cannot be read (RRULE:" + rule + ")";
}

std::string WhyRuleDropped(icalcomponent* c) {
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY)) {
        const char* text = icalproperty_get_xlicerror(p);
        const std::string error = text ? text : "";
        if (error.find("RRULE property") != std::string::npos) return WhyRuleUnreadable(error);
    }
    return "";
}

std::string CutReason() {
    return "the title is cut to its first " +
           std::to_string(Controllers::ScheduleTitle::kMaxLength) + " characters";
}

// The property's value as the file writes it, for the user to find the event by.
std::string RawTextOf(icalcomponent* c, icalproperty_kind kind) {
    icalproperty* p = icalcomponent_get_first_property(c, kind);
    const char* text = p ? icalproperty_get_value_as_string(p) : nullptr;
    return text ? Controllers::ScheduleTitle::Repaired(text) : "";
}

// A text property's value with its escapes (\, \; \n \\) read.
std::string TextOf(icalcomponent* c, icalproperty_kind kind) {
    icalproperty* p = icalcomponent_get_first_property(c, kind);
    icalvalue* value = p ? icalproperty_get_value(p) : nullptr;
    if (!value || icalvalue_isa(value) != ICAL_TEXT_VALUE) return RawTextOf(c, kind);
    const char* text = icalvalue_get_text(value);
    // The store's reader takes only valid UTF-8; a calendar may hold anything.
    return text ? Controllers::ScheduleTitle::Repaired(text) : "";
}

// A title is one line of visible text; a calendar's may hold line breaks or nothing at all.
std::string TitleOf(icalcomponent* c) {
    std::string title = TextOf(c, ICAL_SUMMARY_PROPERTY);
    for (size_t at = title.find_first_of("\r\n"); at != std::string::npos;
         at = title.find_first_of("\r\n", at)) {
        const size_t end = title.compare(at, 2, "\r\n") == 0 ? at + 2 : at + 1;
        title.replace(at, end - at, " ");
    }
    if (Controllers::ScheduleTitle::Check(title) == Controllers::ScheduleTitle::Fault::Blank) {
        return kNoTitle;
    }
    return title;
}

// The time a DTSTART, EXDATE, RECURRENCE-ID or done mark names, with its zone: the file's
// VTIMEZONE, else the IANA or Windows zone of that name. A TZID that is none of these leaves
// the time floating and is named in `unknown`.
icaltimetype TimeOf(icalproperty* p, icalcomponent* event, std::string& unknown) {
    icaltimetype t = icaltime_null_time();
    if (icalproperty_isa(p) == ICAL_X_PROPERTY) {
        const char* value = icalproperty_get_x(p);
        t = icaltime_from_string(value ? value : "");
    } else {
        t = icalproperty_get_datetime_with_component(p, event);
    }
    icalerror_clear_errno();
    icalparameter* param = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
    if (t.is_date || t.zone || icaltime_is_utc(t) || !param) return t;
    const std::string tzid = icalparameter_get_tzid(param) ? icalparameter_get_tzid(param) : "";
    icalcomponent* calendar = icalcomponent_get_parent(event);
    icaltimezone* zone = calendar ? icalcomponent_get_timezone(calendar, tzid.c_str()) : nullptr;
    if (!zone) zone = IcsZones::Find(tzid);
    if (zone) return icaltime_set_timezone(&t, zone);
    unknown = tzid;
    return t;
}

icalcomponent* EventOf(const ActivityData& a, const ExportZone& local) {
    const std::string uid = IcsSchedule::UidOf(a);
    const DateTime start = LocalOf(a.Deadline);
    const bool allDay = a.IsAllDay();
    icalcomponent* event = icalcomponent_vanew(
        ICAL_VEVENT_COMPONENT, icalproperty_new_uid(uid.c_str()),
        icalproperty_new_dtstamp(icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())),
        Timed(icalproperty_new_dtstart(WallClockOf(start, allDay)), local, allDay), nullptr);
    // An empty text reads back as an error in libical, so it is left out.
    if (const std::string name = a.Name.value_or(""); !name.empty()) {
        icalcomponent_add_property(event, icalproperty_new_summary(name.c_str()));
    }
    if (const std::string text = a.Description.value_or(""); !text.empty()) {
        icalcomponent_add_property(event, icalproperty_new_description(text.c_str()));
    }
    const std::string rule =
        Commons::NativeWrapper::CalendarRule(static_cast<int>(a.RRuleType), a.Deadline);
    if (!rule.empty()) {
        icalcomponent_add_property(
            event, icalproperty_new_rrule(icalrecurrencetype_from_string(rule.c_str())));
    }
    if (a.advanceTime != -2) {
        icaltriggertype trigger{};
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_from_int(-a.advanceTime * 60);
        const std::string text = a.Name.value_or("").empty() ? "日程提醒" : *a.Name;
        icalcomponent_add_component(
            event,
            icalcomponent_vanew(ICAL_VALARM_COMPONENT, icalproperty_new_action(ICAL_ACTION_DISPLAY),
                                icalproperty_new_description(text.c_str()),
                                icalproperty_new_trigger(trigger), nullptr));
    }
    for (uint32_t stamp : a.FinishSet) {
        char* when = icaltime_as_ical_string_r(WallClockOf(DoneAt(a, stamp), allDay));
        icalproperty* p = icalproperty_new_x(when);
        icalmemory_free_buffer(when);
        icalproperty_set_x_name(p, kDoneProperty);
        icalcomponent_add_property(event, Timed(p, local, allDay));
    }
    return event;
}

// Why the rule cannot be held by an item, or "" when it can; sets `status`.
std::string ReadRule(const icalrecurrencetype& r, const DateTime& start, RepeatStatus& status) {
    // A frequency that an item can repeat by sets status and goes on to the finer checks. A later
    // check may still return a reason, so the caller must look at the reason before it uses
    // status.
    switch (r.freq) {
        case ICAL_DAILY_RECURRENCE:
            status = RepeatStatus::EveryDay;
            break;
        case ICAL_WEEKLY_RECURRENCE:
            status = RepeatStatus::EveryWeek;
            break;
        case ICAL_MONTHLY_RECURRENCE:
            status = RepeatStatus::EveryMonth;
            break;
        case ICAL_YEARLY_RECURRENCE:
            return "a yearly rule";
        case ICAL_HOURLY_RECURRENCE:
            return "an hourly rule";
        case ICAL_MINUTELY_RECURRENCE:
            return "a minutely rule";
        case ICAL_SECONDLY_RECURRENCE:
            return "a secondly rule";
        default:
            return "a rule without a frequency";
    }
    // libical gives 1 when the rule names no interval, so only larger values are turned down.
    if (r.interval > 1) return "a rule with an interval of " + std::to_string(r.interval);
    // An item repeats without an end; a count of 0 together with a null UNTIL is how libical shows
    // such a rule.
    if (r.count > 0 || !icaltime_is_null_time(r.until)) return "a rule that ends";
    // libical fills unused slots with this marker, so a list is absent exactly when its first slot
    // holds it.
    const auto set = [](const short* list) { return list[0] != ICAL_RECURRENCE_ARRAY_MAX; };
    if (set(r.by_second) || set(r.by_minute) || set(r.by_hour) || set(r.by_year_day) ||
        set(r.by_week_no) || set(r.by_month) || set(r.by_set_pos)) {
        return "a rule with extra BY parts";
    }
    if (status == RepeatStatus::EveryWeek) {
        // One BYDAY, the start's own weekday, is what a weekly item means.
        if (set(r.by_day) &&
            (r.by_day[1] != ICAL_RECURRENCE_ARRAY_MAX ||
             icalrecurrencetype_day_position(r.by_day[0]) != 0 ||
             static_cast<int>(icalrecurrencetype_day_day_of_week(r.by_day[0])) - 1 !=
                 start.DayOfWeek())) {
            return "a weekly rule on other weekdays than the start's";
        }
        if (set(r.by_month_day)) return "a weekly rule with BYMONTHDAY";
    } else if (status == RepeatStatus::EveryMonth) {
        if (set(r.by_day)) return "a monthly rule by weekday";
        // For a start on the 15th, BYMONTHDAY=15 passes, while 15,30 and -1 are turned down.
        if (set(r.by_month_day) &&
            (r.by_month_day[1] != ICAL_RECURRENCE_ARRAY_MAX || r.by_month_day[0] != start.Day())) {
            return "a monthly rule on other days than the start's";
        }
    } else if (set(r.by_day) || set(r.by_month_day)) {
        return "a daily rule on some days only";
    }
    return "";
}

std::string WhyNot(icalcomponent* c, const DateTime& start, RepeatStatus& status) {
    status = RepeatStatus::NoRepeat;
    if (icalcomponent_get_status(c) == ICAL_STATUS_CANCELLED) return "a cancelled event";
    if (icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY)) return "extra dates (RDATE)";
    if (std::string why = WhyRuleDropped(c); !why.empty()) return why;
    icalproperty* rule = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY);
    if (!rule) return "";
    if (icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY)) return "more than one rule";
    return ReadRule(icalproperty_get_rrule(rule), start, status);
}

// Minutes before the start of the first display or audio alarm relative to the start; -2
// (no reminder) when there is none.
int32_t AdvanceOf(icalcomponent* event) {
    for (icalcomponent* alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT);
         alarm; alarm = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
        icalproperty* p = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
        if (!p) continue;
        const icaltriggertype trigger = icalproperty_get_trigger(p);
        // An alarm at an absolute moment has no distance to the start, so the search goes on to
        // the next alarm.
        if (!icaltime_is_null_time(trigger.time)) continue;
        // A trigger 15 minutes early is -900 seconds and gives 900 / 60 = 15. Seconds are cut off:
        // 90 seconds early gives 1.
        return static_cast<int32_t>(-icaldurationtype_as_int(trigger.duration) / 60);
    }
    return -2;
}

void ReadDone(icalcomponent* event, ActivityData& a) {
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_X_PROPERTY)) {
        const char* name = icalproperty_get_x_name(p);
        const char* value = icalproperty_get_x(p);
        if (!name || !value || std::string_view(name) != kDoneProperty) continue;
        std::string unknown;
        const icaltimetype t = TimeOf(p, event, unknown);
        if (icaltime_is_null_time(t) || !WhyNotAStart(t).empty()) continue;
        a.FinishSet.insert(
            static_cast<uint32_t>(Models::LocalTimeStamps::ToTimeStamp(LocalWallClock(t))));
    }
}

// A calendar with the export zone's definition, ready for events.
ComponentPtr NewCalendar(const ExportZone& local) {
    ComponentPtr calendar(
        icalcomponent_vanew(ICAL_VCALENDAR_COMPONENT, icalproperty_new_version("2.0"),
                            icalproperty_new_prodid("-//Kelto//kelto-data//ZH"), nullptr));
    if (local.zone) icalcomponent_add_component(calendar.get(), TimezoneOf(local));
    return calendar;
}

std::string Printed(icalcomponent* c) {
    char* text = icalcomponent_as_ical_string_r(c);
    std::string out = text ? text : "";
    icalmemory_free_buffer(text);
    return out;
}

// An event's start as local wall-clock time, or the reason it has none the schedule can use.
struct Start {
    DateTime local;
    bool allDay = false;
    std::string unknownZone;
    std::string why;
};

Start StartOf(icalcomponent* c) {
    Start start;
    icalproperty* p = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY);
    const icaltimetype t = p ? TimeOf(p, c, start.unknownZone) : icaltime_null_time();
    if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t)) {
        start.why = "no start time";
    } else if (start.why = WhyNotAStart(t); start.why.empty()) {
        // A zone's conversion may still leave the calendar at its ends; that event alone goes.
        try {
            start.local = LocalWallClock(t);
            start.allDay = t.is_date != 0;
        } catch (const std::out_of_range&) {
            start.why = "a start outside the calendar";
        }
    }
    return start;
}

// Reads the events of one calendar: each series with its changed occurrences.
class EventReader {
  public:
    explicit EventReader(IcsSchedule::Parsed& parsed) : _parsed(parsed) {}

    // The item the event stands for, or nullptr when it is skipped (and named so).
    ActivityPtr Read(icalcomponent* c) {
        const std::string title = TitleOf(c);
        const std::string startText = RawTextOf(c, ICAL_DTSTART_PROPERTY);
        const Start start = StartOf(c);
        RepeatStatus status = RepeatStatus::NoRepeat;
        std::string why = start.why.empty() ? WhyNot(c, start.local, status) : start.why;
        if (why.empty() && Controllers::ScheduleTitle::HasControl(title)) {
            why = "the title has a control character";
        }
        if (!why.empty()) {
            _parsed.skipped.push_back({title, startText, std::move(why)});
            return nullptr;
        }
        auto item = std::make_shared<ActivityData>();
        item->Name = Controllers::ScheduleTitle::Capped(title);
        if (item->Name != title) _parsed.cut.push_back({*item->Name, startText, CutReason()});
        if (!start.unknownZone.empty()) {
            _parsed.guessed.push_back({title, startText,
                                       "an unknown time zone (" + start.unknownZone +
                                           "), taken as local time"});
        }
        if (const char* uid = icalcomponent_get_uid(c); uid && *uid) item->EventId = uid;
        item->Description = TextOf(c, ICAL_DESCRIPTION_PROPERTY);
        item->Deadline = start.local;
        item->Status = start.allDay ? ActivityData::kAllDay : 0;
        item->RRuleType = status;
        item->advanceTime = AdvanceOf(c);
        ReadDone(c, *item);
        return item;
    }

    // The series with the occurrences the calendar leaves out (EXDATE) marked done, and each
    // changed occurrence applied.
    void ReadSeries(icalcomponent* c, const std::vector<icalcomponent*>& changes) {
        ActivityPtr series = Read(c);
        if (!series) {
            for (icalcomponent* change : changes) Skip(change, "a changed occurrence of a skipped event");
            return;
        }
        _parsed.items.push_back(series);
        if (series->RRuleType == RepeatStatus::NoRepeat) {
            for (icalcomponent* change : changes) {
                Skip(change, "a changed occurrence of an event that does not repeat");
            }
            return;
        }
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_EXDATE_PROPERTY)) {
            if (const auto due = Occurrence(*series, p, c)) LeaveOut(*series, *due, "left out");
        }
        for (icalcomponent* change : changes) Apply(*series, change);
    }

    // A changed occurrence whose series the file does not hold: an event of its own.
    void ReadAlone(icalcomponent* change) {
        if (icalcomponent_get_status(change) == ICAL_STATUS_CANCELLED) {
            Skip(change, "a cancelled event");
        } else if (ActivityPtr item = Read(change)) {
            item->EventId = ChangeKey(change);
            _parsed.items.push_back(std::move(item));
        }
    }

  private:
    void Skip(icalcomponent* c, std::string why) {
        _parsed.skipped.push_back({TitleOf(c), RawTextOf(c, ICAL_DTSTART_PROPERTY), std::move(why)});
    }

    // A moved occurrence's own UID: its series' UID and the occurrence it stands for.
    static std::string ChangeKey(icalcomponent* change) {
        const char* uid = icalcomponent_get_uid(change);
        return std::string(uid ? uid : "") + "#" + RawTextOf(change, ICAL_RECURRENCEID_PROPERTY);
    }

    // The deadline of the series' occurrence on the day the property names, if it has one.
    static std::optional<DateTime> Occurrence(const ActivityData& series, icalproperty* p,
                                              icalcomponent* event) {
        std::string unknown;
        const icaltimetype t = TimeOf(p, event, unknown);
        if (icaltime_is_null_time(t) || !WhyNotAMoment(t).empty()) return std::nullopt;
        try {
            const Controllers::ActivityRecurrence::Day day(LocalWallClock(t).Date());
            if (!Controllers::ActivityRecurrence::OccursOn(series, day)) return std::nullopt;
            return Controllers::ActivityRecurrence::OccurrenceDeadline(series, day);
        } catch (const std::out_of_range&) {
            return std::nullopt;
        }
    }

    void LeaveOut(ActivityData& series, const DateTime& due, const std::string& why) {
        series.FinishSet.insert(
            static_cast<uint32_t>(Models::LocalTimeStamps::ToTimeStamp(due)));
        _parsed.leftOut.push_back(
            {series.Name.value_or(""), due.ToString(),
             why + " by the calendar; marked done here, as a series cannot leave one out"});
    }

    void Apply(ActivityData& series, icalcomponent* change) {
        icalproperty* id = icalcomponent_get_first_property(change, ICAL_RECURRENCEID_PROPERTY);
        const std::optional<DateTime> due = Occurrence(series, id, change);
        if (icalcomponent_get_status(change) == ICAL_STATUS_CANCELLED) {
            if (due) LeaveOut(series, *due, "cancelled");
            return;
        }
        ActivityPtr moved = Read(change);
        if (!moved) return;
        moved->RRuleType = RepeatStatus::NoRepeat;
        // A change the schedule does not show (a new description, a reply) leaves the series.
        if (due && moved->Deadline == *due && moved->Name == series.Name) return;
        if (due) LeaveOut(series, *due, "moved to " + moved->Deadline.ToString("yyyy-MM-dd HH:mm"));
        moved->EventId = ChangeKey(change);
        _parsed.items.push_back(std::move(moved));
    }

    IcsSchedule::Parsed& _parsed;
};

}  // namespace

std::string IcsSchedule::UidOf(const ActivityData& a) {
    const std::string event = a.EventId.value_or(kNoEvent);
    return event != kNoEvent && !event.empty() ? event : a.LocalId.value_or("") + "@kelto";
}

std::string IcsSchedule::EventText(const ActivityData& item) {
    const ExportZone local = LocalExportZone();
    ComponentPtr calendar = NewCalendar(local);
    icalcomponent_add_component(calendar.get(), EventOf(item, local));
    return Printed(calendar.get());
}

std::string IcsSchedule::Export(const Models::LocalData& data) {
    const ExportZone local = LocalExportZone();
    ComponentPtr calendar = NewCalendar(local);
    for (const auto& [day, items] : data.ActivitySortList) {
        if (!items) continue;
        for (const auto& [id, item] : *items) {
            if (item) icalcomponent_add_component(calendar.get(), EventOf(*item, local));
        }
    }
    for (const auto& item : data.RRuleList) {
        if (item) icalcomponent_add_component(calendar.get(), EventOf(*item, local));
    }
    return Printed(calendar.get());
}

IcsSchedule::Parsed IcsSchedule::Import(const std::string& text) {
    ComponentPtr root(icalparser_parse_string(text.c_str()));
    if (!root) throw std::runtime_error("not an iCalendar file");
    icalcomponent* calendar = root.get();
    if (icalcomponent_isa(calendar) != ICAL_VCALENDAR_COMPONENT) {
        calendar = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
        if (!calendar) throw std::runtime_error("no VCALENDAR in the file");
    }
    // A changed occurrence shares its series' UID and may come before or after it.
    std::vector<icalcomponent*> events;
    std::map<std::string, std::vector<icalcomponent*>> changes;
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        const char* uid = icalcomponent_get_uid(c);
        if (uid && *uid && icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) {
            changes[uid].push_back(c);
        } else {
            events.push_back(c);
        }
    }
    Parsed parsed;
    EventReader reader(parsed);
    static const std::vector<icalcomponent*> kNone;
    for (icalcomponent* c : events) {
        const char* uid = icalcomponent_get_uid(c);
        const auto it = uid && *uid ? changes.find(uid) : changes.end();
        reader.ReadSeries(c, it == changes.end() ? kNone : it->second);
        if (it != changes.end()) changes.erase(it);
    }
    for (const auto& [uid, alone] : changes) {
        for (icalcomponent* change : alone) reader.ReadAlone(change);
    }
    return parsed;
}

}  // namespace KeltoProject::DataTool
