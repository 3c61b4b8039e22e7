#include "src/datatool/IcsSchedule.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <set>
#include <stdexcept>

#include "src/core/NativeWrapper.h"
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

struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentFree>;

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

std::string TextOf(icalcomponent* c, icalproperty_kind kind) {
    icalproperty* p = icalcomponent_get_first_property(c, kind);
    if (!p) return "";
    const char* text = icalproperty_get_value_as_string(p);
    // The store's reader takes only valid UTF-8; a calendar may hold anything.
    return text ? Controllers::ScheduleTitle::Repaired(text) : "";
}

icalcomponent* EventOf(const ActivityData& a) {
    const std::string uid = a.LocalId.value_or("") + "@kelto";
    const DateTime start = LocalOf(a.Deadline);
    icalcomponent* event = icalcomponent_vanew(
        ICAL_VEVENT_COMPONENT, icalproperty_new_uid(uid.c_str()),
        icalproperty_new_dtstamp(icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())),
        icalproperty_new_dtstart(Floating(start)), nullptr);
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
        char* when = icaltime_as_ical_string_r(Floating(DoneAt(a, stamp)));
        icalproperty* p = icalproperty_new_x(when);
        icalmemory_free_buffer(when);
        icalproperty_set_x_name(p, kDoneProperty);
        icalcomponent_add_property(event, p);
    }
    return event;
}

// Why the rule cannot be held by an item, or "" when it can; sets `status`.
std::string ReadRule(const icalrecurrencetype& r, const DateTime& start, RepeatStatus& status) {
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
    if (r.interval > 1) return "a rule with an interval of " + std::to_string(r.interval);
    if (r.count > 0 || !icaltime_is_null_time(r.until)) return "a rule that ends";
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
    if (icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) {
        return "a changed occurrence of another event";
    }
    if (icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY)) return "extra dates (RDATE)";
    if (icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY)) {
        return "left-out occurrences (EXDATE)";
    }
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
        if (!icaltime_is_null_time(trigger.time)) continue;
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
        const icaltimetype t = icaltime_from_string(value);
        if (icaltime_is_null_time(t) || !WhyNotAStart(t).empty()) continue;
        a.FinishSet.insert(
            static_cast<uint32_t>(Models::LocalTimeStamps::ToTimeStamp(LocalWallClock(t))));
    }
}

}  // namespace

std::string IcsSchedule::Export(const Models::LocalData& data) {
    ComponentPtr calendar(
        icalcomponent_vanew(ICAL_VCALENDAR_COMPONENT, icalproperty_new_version("2.0"),
                            icalproperty_new_prodid("-//Kelto//kelto-data//ZH"), nullptr));
    for (const auto& [day, items] : data.ActivitySortList) {
        if (!items) continue;
        for (const auto& [id, item] : *items) {
            if (item) icalcomponent_add_component(calendar.get(), EventOf(*item));
        }
    }
    for (const auto& item : data.RRuleList) {
        if (item) icalcomponent_add_component(calendar.get(), EventOf(*item));
    }
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    std::string out = text ? text : "";
    icalmemory_free_buffer(text);
    return out;
}

IcsSchedule::Parsed IcsSchedule::Import(const std::string& text) {
    ComponentPtr root(icalparser_parse_string(text.c_str()));
    if (!root) throw std::runtime_error("not an iCalendar file");
    icalcomponent* calendar = root.get();
    if (icalcomponent_isa(calendar) != ICAL_VCALENDAR_COMPONENT) {
        calendar = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
        if (!calendar) throw std::runtime_error("no VCALENDAR in the file");
    }
    Parsed parsed;
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        const std::string title = TextOf(c, ICAL_SUMMARY_PROPERTY);
        const std::string startText = TextOf(c, ICAL_DTSTART_PROPERTY);
        const icaltimetype dtstart = icalcomponent_get_dtstart(c);
        if (icaltime_is_null_time(dtstart) || !icaltime_is_valid_time(dtstart)) {
            parsed.skipped.push_back({title, startText, "no start time"});
            continue;
        }
        if (std::string why = WhyNotAStart(dtstart); !why.empty()) {
            parsed.skipped.push_back({title, startText, std::move(why)});
            continue;
        }
        // A zone's conversion may still leave the calendar at its ends; that event alone goes.
        DateTime start;
        try {
            start = LocalWallClock(dtstart);
        } catch (const std::out_of_range&) {
            parsed.skipped.push_back({title, startText, "a start outside the calendar"});
            continue;
        }
        RepeatStatus status = RepeatStatus::NoRepeat;
        if (std::string why = WhyNot(c, start, status); !why.empty()) {
            parsed.skipped.push_back({title, startText, std::move(why)});
            continue;
        }
        if (Controllers::ScheduleTitle::HasControl(title)) {
            parsed.skipped.push_back({title, startText, "the title has a control character"});
            continue;
        }
        auto item = std::make_shared<ActivityData>();
        item->Name = Controllers::ScheduleTitle::Capped(title);
        if (item->Name != title) {
            parsed.cut.push_back({*item->Name, startText, CutReason()});
        }
        item->Description = TextOf(c, ICAL_DESCRIPTION_PROPERTY);
        item->Deadline = start;
        item->RRuleType = status;
        item->advanceTime = AdvanceOf(c);
        ReadDone(c, *item);
        parsed.items.push_back(std::move(item));
    }
    return parsed;
}

}  // namespace KeltoProject::DataTool
