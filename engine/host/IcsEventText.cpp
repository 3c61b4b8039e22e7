#include "engine/host/IcsEventText.h"

#include <libical/ical.h>

#include <cstdio>
#include <ctime>

namespace engine {
namespace {

constexpr size_t kLineOctets = 75;

bool ContinuesUtf8(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// "YYYYMMDDTHHMMSS" of a broken-down time.
std::string TimeText(const std::tm& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

// Local wall-clock time without a zone ("floating"): the app's times are local, and a weekly
// rule's BYDAY names the local weekday, which a UTC start could shift to the day before.
std::string FloatingLocal(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return TimeText(local);
}

std::string Utc(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    return TimeText(utc) + "Z";
}

// A trigger this many minutes before the start, as a DURATION ("-PT15M").
std::string Trigger(int32_t minutes) {
    char* text = icaldurationtype_as_ical_string_r(icaldurationtype_from_int(-minutes * 60));
    std::string out = text ? text : "";
    icalmemory_free_buffer(text);
    return out;
}

}  // namespace

std::string IcsEventText::Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' || c == ';' || c == ',') {
            out += '\\';
            out += c;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;  // the \n that follows stands for both
        } else if (c == '\n' || c == '\r') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

void IcsEventText::AppendLine(std::string& out, std::string_view name, std::string_view value) {
    std::string line;
    line.reserve(name.size() + value.size() + 1);
    line.append(name).append(":").append(value);
    size_t at = 0;
    size_t room = kLineOctets;  // a continuation line starts with a space
    while (line.size() - at > room) {
        size_t cut = at + room;
        while (cut > at && ContinuesUtf8(line[cut])) --cut;
        out.append(line, at, cut - at).append("\r\n ");
        at = cut;
        room = kLineOctets - 1;
    }
    out.append(line, at, std::string::npos).append("\r\n");
}

std::string IcsEventText::Of(std::string_view uid, const CalendarEvent& event,
                             std::string_view rule, int64_t stamp) {
    std::string out = "BEGIN:VEVENT\r\n";
    AppendLine(out, "UID", uid);
    AppendLine(out, "DTSTAMP", Utc(stamp));
    AppendLine(out, "DTSTART", FloatingLocal(event.start));
    // libical reads an empty text property back as an error, so an empty text is left out.
    if (!event.title.empty()) AppendLine(out, "SUMMARY", Escaped(event.title));
    if (!event.description.empty()) AppendLine(out, "DESCRIPTION", Escaped(event.description));
    if (!rule.empty()) AppendLine(out, "RRULE", rule);
    if (event.advance != -2) {
        // A display alarm must carry a text.
        out += "BEGIN:VALARM\r\nACTION:DISPLAY\r\n";
        AppendLine(out, "DESCRIPTION", Escaped(event.title.empty() ? "日程提醒" : event.title));
        AppendLine(out, "TRIGGER", Trigger(event.advance));
        out += "END:VALARM\r\n";
    }
    return out + "END:VEVENT\r\n";
}

}  // namespace engine
