/*
 * Writing appends piece by piece to one growing string, with nested helpers going from store to
 * day to item to field. Reading runs the other way: simdjson parses the whole text into a tree,
 * and the Read helpers walk it by key and copy what they keep into the model types. The tree's
 * objects and texts are views into the parser, so each public reader keeps its parser alive until
 * the copy is complete. The two directions meet in the date-time text, where AppendDateTimeBody
 * and ParseDateTime must cut zone offsets to minutes in the same way. A wrong type or range ends
 * the read with an exception, so a caller gets a complete result or none.
 */
#include "src/models/StoreJson.h"

#include <simdjson.h>

#include <charconv>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace KeltoProject::Models {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
namespace dom = simdjson::dom;

// --- writing -------------------------------------------------------------------------------

void AppendDigits(std::string& out, int value, int width) {
    // Filled from the right, so leading zeros come by themselves: value 7 with width 2 gives "07".
    // The value must not be negative and the width at most 8; digits beyond the width are dropped.
    char buf[8];
    for (int i = width - 1; i >= 0; --i) {
        buf[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(buf, static_cast<size_t>(width));
}

template <class Int>
void AppendInt(std::string& out, Int value) {
    // Room for a sign and the 20 digits a 64-bit integer can need, so to_chars cannot run out of
    // space and its error code is left unread.
    char buf[24];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, result.ptr);
}

// Escapes as the usual JSON writers do: quotes, backslashes and control characters; the
// rest of the UTF-8 text is copied as it is.
void AppendString(std::string& out, std::string_view text) {
    out += '"';
    // Start of the run not yet copied. Plain bytes are appended as whole runs when an escape or
    // the end is met, not one at a time.
    size_t plainStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned, because on a signed char the bytes of non-ASCII UTF-8 would be negative, fall
        // below 0x20 and be escaped as control characters.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text.data() + plainStart, i - plainStart);
        plainStart = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default: {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            }
        }
    }
    // The run after the last escape, or the whole text when nothing was escaped; it is empty when
    // the text ends in an escaped character.
    out.append(text.data() + plainStart, text.size() - plainStart);
    out += '"';
}

void AppendText(std::string& out, const Text& text) {
    if (text) {
        AppendString(out, *text);
    } else {
        out += "null";
    }
}

struct Civil {
    int year, month, day;
};

// The proleptic Gregorian date of a day count since 0001-01-01 (H. Hinnant's algorithm), done
// here once per value instead of once per field.
Civil CivilOf(int64_t days) {
    // Counting years from March puts the leap day last, so month lengths need no leap-year case.
    // Day 0 gives z = 306, era 0, yoe 0, doy 306 and mp 10, which is day 1 of month 1 in year 1.
    // The divisions round toward zero, so z must not be negative.
    const int64_t z = days - 719162 + 719468;  // days since 0000-03-01
    const int64_t era = z / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on the final day of a
    // 400-year era only: for doe = 146096 the sum is 145999, giving year 399, where 146000 would
    // give 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months from March, 0 to 11; five of them in a row have 153 days, which turns the uneven
    // lengths into a plain division.
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close the March-based year, so they belong to the next civil year.
    return {static_cast<int>(yoe + era * 400 + (month <= 2)), month, day};
}

void AppendDateTimeBody(std::string& out, const DateTime& value) {
    const int64_t ticks = value.Ticks();
    const Civil date = CivilOf(ticks / TimeSpan::TicksPerDay);
    // The separators are already in place; put overwrites just the digit positions, right to left,
    // and so keeps leading zeros such as year 0001.
    char buf[19] = {'0', '0', '0', '0', '-', '0', '0', '-', '0', '0',
                    'T', '0', '0', ':', '0', '0', ':', '0', '0'};
    const auto put = [&buf](int at, int value, int width) {
        for (int i = at + width - 1; i >= at; --i) {
            buf[i] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
    };
    put(0, date.year, 4);
    put(5, date.month, 2);
    put(8, date.day, 2);
    put(11, value.Hour(), 2);
    put(14, value.Minute(), 2);
    put(17, value.Second(), 2);
    out.append(buf, sizeof buf);
    // The fraction counts ticks, seven digits to the second. Trailing zeros are cut while the
    // width shrinks with them: 2500000 becomes 25 in two digits, ".25", and 500 becomes 5 in five
    // digits, ".00005". Zero writes no point at all, and would also loop forever here.
    int fraction = value.SubSecondTicks();
    if (fraction != 0) {
        int digits = 7;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        out += '.';
        AppendDigits(out, fraction, digits);
    }
    switch (value.Kind()) {
        case DateTimeKind::Utc:
            out += 'Z';
            break;
        case DateTimeKind::Local: {
            // Seconds of the offset are lost here; ParseDateTime compares offsets in whole minutes
            // to make up for it.
            const int64_t minutes =
                DateTime::LocalUtcOffset(value).Ticks() / TimeSpan::TicksPerMinute;
            // The sign is written apart, so that division and remainder work on a positive number:
            // -210 minutes gives "-03:30".
            const int64_t magnitude = minutes < 0 ? -minutes : minutes;
            out += minutes < 0 ? '-' : '+';
            AppendDigits(out, static_cast<int>(magnitude / 60), 2);
            out += ':';
            AppendDigits(out, static_cast<int>(magnitude % 60), 2);
            break;
        }
        case DateTimeKind::Unspecified:
            break;
    }
}

void AppendDateTime(std::string& out, const DateTime& value) {
    out += '"';
    AppendDateTimeBody(out, value);
    out += '"';
}

void AppendActivity(std::string& out, const ActivityData& a) {
    out += "{\"id\":";
    AppendInt(out, a.Id);
    out += ",\"localId\":";
    AppendText(out, a.LocalId);
    out += ",\"userId\":";
    AppendInt(out, a.UserId);
    out += ",\"name\":";
    AppendText(out, a.Name);
    out += ",\"description\":";
    AppendText(out, a.Description);
    out += ",\"createtime\":";
    AppendDateTime(out, a.CreateTime);
    out += ",\"deadline\":";
    AppendDateTime(out, a.Deadline);
    out += ",\"status\":";
    AppendInt(out, a.Status);
    out += ",\"EventId\":";
    AppendText(out, a.EventId);
    out += ",\"rrule\":";
    AppendInt(out, static_cast<int>(a.RRuleType));
    out += ",\"advanceTime\":";
    AppendInt(out, a.advanceTime);
    out += ",\"FinishList\":[";
    bool first = true;
    for (uint32_t stamp : a.FinishSet) {
        if (!first) out += ',';
        first = false;
        AppendInt(out, stamp);
    }
    // The time stamp is the costly derived value (a zone look-up); IsFinish reuses it where it
    // can.
    const uint32_t stamp = a.DDLTimeStamp();
    out += "],\"DDLTimeStamp\":";
    AppendInt(out, stamp);
    const int64_t days = a.Deadline.Ticks() / TimeSpan::TicksPerDay;
    out += ",\"DayOfWeek\":";
    // Sunday counts as 0: day 0 gives 1 for Monday, and day 6 gives 0.
    AppendInt(out, (days + 1) % 7);  // 0001-01-01 was a Monday
    out += ",\"DayOfMonth\":";
    AppendInt(out, CivilOf(days).day);
    // The stamp already at hand is tried first; IsFinish is called only when the set does not hold
    // it.
    const bool finished = a.FinishSet.contains(stamp) || a.IsFinish();
    out += finished ? ",\"IsFinish\":true}" : ",\"IsFinish\":false}";
}

// --- reading -------------------------------------------------------------------------------

[[noreturn]] void Fail(std::string_view key, std::string_view what) {
    throw DataFormatError("\"" + std::string(key) + "\": " + std::string(what));
}

// Only ever clears `ok`, so a caller can read several fields in a row and test once at the end. A
// result of 0 means nothing until `ok` has been checked.
int ParseDigits(std::string_view text, size_t at, size_t count, bool& ok) {
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        // A position past the end reads as a non-digit, so short texts fail instead of being read
        // out of bounds.
        const char c = i < text.size() ? text[i] : '\0';
        if (c < '0' || c > '9') {
            ok = false;
            return 0;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// The range is tested on the 64-bit value before narrowing, so 2147483648 is refused and does not
// wrap to a negative number. Fractions, texts and null are refused too.
int32_t ReadInt32(dom::element value, std::string_view key) {
    int64_t n = 0;
    if (value.get_int64().get(n) != simdjson::SUCCESS || n < std::numeric_limits<int32_t>::min() ||
        n > std::numeric_limits<int32_t>::max()) {
        Fail(key, "expected a 32-bit integer");
    }
    return static_cast<int32_t>(n);
}

// Null and the empty text stay distinct: null gives no value, "" gives an empty string, and
// AppendText writes each back as it was.
Text ReadText(dom::element value, std::string_view key) {
    if (value.is_null()) return std::nullopt;
    std::string_view text;
    if (value.get_string().get(text) != simdjson::SUCCESS) Fail(key, "expected a string or null");
    // The view points into the parser's memory, so the text must be copied before the parser goes.
    return std::string(text);
}

// Null is refused here, unlike in ReadText. A malformed text is reported by ParseDateTime, whose
// message quotes the text and not the key.
DateTime ReadDateTime(dom::element value, std::string_view key) {
    std::string_view text;
    if (value.get_string().get(text) != simdjson::SUCCESS) Fail(key, "expected a date-time text");
    return StoreJson::ParseDateTime(text);
}

// Keys may come in any order, and one that matches no branch is passed over. If a scalar key is
// repeated, the last value stays.
ActivityData ReadActivityObject(dom::object object) {
    ActivityData a;
    for (const auto field : object) {
        const std::string_view key = field.key;
        const dom::element value = field.value;
        if (key == "id") {
            a.Id = ReadInt32(value, key);
        } else if (key == "localId") {
            a.LocalId = ReadText(value, key);
        } else if (key == "userId") {
            a.UserId = ReadInt32(value, key);
        } else if (key == "name") {
            a.Name = ReadText(value, key);
        } else if (key == "description") {
            a.Description = ReadText(value, key);
        } else if (key == "createtime") {
            a.CreateTime = ReadDateTime(value, key);
        } else if (key == "deadline") {
            a.Deadline = ReadDateTime(value, key);
        } else if (key == "status") {
            a.Status = ReadInt32(value, key);
        } else if (key == "EventId") {
            a.EventId = ReadText(value, key);
        } else if (key == "rrule") {
            const int32_t kind = ReadInt32(value, key);
            // Checked before the cast, since a cast would accept any number and leave a value that
            // RepeatStatus does not name. The bounds must follow that enum when it gains a member.
            if (kind < 0 || kind > 3) Fail(key, "not a repeat kind");
            a.RRuleType = static_cast<RepeatStatus>(kind);
        } else if (key == "advanceTime") {
            a.advanceTime = ReadInt32(value, key);
        } else if (key == "FinishList") {
            // Null leaves the set as it is, empty for a new item.
            if (value.is_null()) continue;
            dom::array stamps;
            if (value.get_array().get(stamps) != simdjson::SUCCESS) Fail(key, "expected an array");
            for (const dom::element stamp : stamps) {
                uint64_t n = 0;
                if (stamp.get_uint64().get(n) != simdjson::SUCCESS || n > UINT32_MAX) {
                    Fail(key, "expected unsigned 32-bit time stamps");
                }
                a.FinishSet.insert(static_cast<uint32_t>(n));
            }
        }
    }
    return a;
}

ActivityData ReadActivityElement(dom::element value, std::string_view key) {
    dom::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS) Fail(key, "expected an item object");
    return ReadActivityObject(object);
}

// A null list or item counts as absent, as a missing key would.
ActivityConvertItem ReadDay(dom::object object) {
    ActivityConvertItem day;
    for (const auto field : object) {
        if (field.key == "id") {
            day.id = ReadInt32(field.value, "id");
        } else if (field.key == "data" && !field.value.is_null()) {
            dom::object items;
            if (field.value.get_object().get(items) != simdjson::SUCCESS) {
                Fail("data", "expected an object");
            }
            // The map is used without a test, so a new ActivityConvertItem has to come with one.
            day.data->Reserve(items.size());
            for (const auto item : items) {
                if (item.value.is_null()) continue;
                // The map key is the JSON key, taken independently of the item's own "localId".
                day.data->Put(std::string(item.key), std::make_shared<ActivityData>(
                                                         ReadActivityElement(item.value, "data")));
            }
        }
    }
    return day;
}

dom::array ReadList(dom::element value, std::string_view key) {
    dom::array list;
    if (value.get_array().get(list) != simdjson::SUCCESS) Fail(key, "expected an array");
    return list;
}

// Looks at the key alone, so a list that is present but null still marks the document as a store,
// and an empty one is then read.
bool HasAList(dom::object root) {
    for (const auto field : root) {
        if (field.key == "StorageActivitySortList" || field.key == "RRuleList") return true;
    }
    return false;
}

// Days and repeating items keep their order in the document. One bad entry throws and discards the
// whole result, while null entries are left out.
LocalData ReadLocalData(dom::object root) {
    LocalData data;
    for (const auto field : root) {
        if (field.value.is_null()) continue;
        if (field.key == "StorageActivitySortList") {
            for (const dom::element entry : ReadList(field.value, field.key)) {
                if (entry.is_null()) continue;
                dom::object day;
                if (entry.get_object().get(day) != simdjson::SUCCESS) {
                    Fail(field.key, "expected day objects");
                }
                data.StorageActivitySortList.push_back(ReadDay(day));
            }
        } else if (field.key == "RRuleList") {
            for (const dom::element entry : ReadList(field.value, field.key)) {
                if (entry.is_null()) continue;
                data.RRuleList.push_back(
                    std::make_shared<ActivityData>(ReadActivityElement(entry, field.key)));
            }
        }
    }
    return data;
}

// The returned object is a view into `parser`: it is valid only while the parser lives and has not
// parsed anything else.
dom::object ParseObject(dom::parser& parser, std::string_view json) {
    dom::element root;
    // By default the parser copies the text into a padded buffer of its own, so the caller's view
    // needs no spare bytes after its end.
    if (const auto error = parser.parse(json.data(), json.size()).get(root)) {
        throw DataFormatError(std::string("not a JSON document: ") +
                              simdjson::error_message(error));
    }
    dom::object object;
    if (root.get_object().get(object) != simdjson::SUCCESS) {
        throw DataFormatError("the document is not a JSON object");
    }
    return object;
}

}  // namespace

std::string StoreJson::Write(const LocalData& data) {
    std::string out;
    size_t items = data.RRuleList.size();
    // A day without a map counts as empty here and is written below as an empty "data" object.
    for (const auto& day : data.StorageActivitySortList) items += day.data ? day.data->Size() : 0;
    // A starting capacity to avoid repeated growth, not a limit: 100 items reserve 42064 bytes,
    // and longer texts still grow the string.
    out.reserve(64 + items * 420);
    out += "{\"StorageActivitySortList\":[";
    bool firstDay = true;
    for (const auto& day : data.StorageActivitySortList) {
        if (!firstDay) out += ',';
        firstDay = false;
        out += "{\"id\":";
        AppendInt(out, day.id);
        out += ",\"data\":{";
        bool firstItem = true;
        if (day.data) {
            for (const auto& [localId, activity] : *day.data) {
                if (!firstItem) out += ',';
                firstItem = false;
                AppendString(out, localId);
                out += ':';
                // Items are dereferenced without a test, here and in RRuleList, so neither may
                // hold a null pointer.
                AppendActivity(out, *activity);
            }
        }
        out += "}}";
    }
    out += "],\"RRuleList\":[";
    bool firstItem = true;
    for (const auto& activity : data.RRuleList) {
        if (!firstItem) out += ',';
        firstItem = false;
        AppendActivity(out, *activity);
    }
    out += "]}";
    // The reader refuses broken UTF-8 and the next start would back the file up as corrupt:
    // better no save than one that cannot be read back.
    if (!simdjson::validate_utf8(out)) {
        throw std::runtime_error("the schedule holds text that is not valid UTF-8; not saved");
    }
    return out;
}

// The result owns its data, so it outlives both the parser and `json`. An object with neither list
// gives an empty LocalData.
LocalData StoreJson::Read(std::string_view json) {
    dom::parser parser;
    return ReadLocalData(ParseObject(parser, json));
}

LocalData StoreJson::ReadStore(std::string_view json) {
    dom::parser parser;
    // The key test needs the parsed root, so the same tree serves both the test and the read.
    const dom::object root = ParseObject(parser, json);
    if (!HasAList(root)) {
        throw DataFormatError("neither \"StorageActivitySortList\" nor \"RRuleList\" is there");
    }
    return ReadLocalData(root);
}

std::string StoreJson::Write(const ActivityData& activity) {
    std::string out;
    AppendActivity(out, activity);
    return out;
}

// Fields that are absent keep the defaults of ActivityData; an empty object is therefore accepted.
ActivityData StoreJson::ReadActivity(std::string_view json) {
    dom::parser parser;
    return ReadActivityObject(ParseObject(parser, json));
}

// The bare text, without the quotes that AppendDateTime puts around it in the JSON.
std::string StoreJson::FormatDateTime(const DateTime& value) {
    std::string out;
    AppendDateTimeBody(out, value);
    return out;
}

DateTime StoreJson::ParseDateTime(std::string_view text) {
    // Throws and never returns; the declared return type just lets it stand in a return statement.
    const auto fail = [&]() -> DateTime {
        throw DataFormatError("not a date-time: \"" + std::string(text) + "\"");
    };
    // The length test comes first and stops the chain, so the fixed positions are indexed only
    // when they exist.
    bool ok = text.size() >= 19 && text[4] == '-' && text[7] == '-' && text[10] == 'T' &&
              text[13] == ':' && text[16] == ':';
    const int year = ParseDigits(text, 0, 4, ok), month = ParseDigits(text, 5, 2, ok),
              day = ParseDigits(text, 8, 2, ok), hour = ParseDigits(text, 11, 2, ok),
              minute = ParseDigits(text, 14, 2, ok), second = ParseDigits(text, 17, 2, ok);
    if (!ok) return fail();
    size_t at = 19;
    int64_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        const size_t start = ++at;
        // Takes at most seven digits, one tick being the smallest step. An eighth is left over for
        // the zone part, where it is refused rather than rounded away.
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 7) {
            fraction = fraction * 10 + (text[at++] - '0');
        }
        // A point with no digit after it is an error.
        if (at == start) return fail();
        // Scales short fractions up to ticks: ".25" is read as 25 and five more zeros make it
        // 2500000.
        for (size_t i = at - start; i < 7; ++i) fraction *= 10;
    }
    DateTime wall;
    // Fields that are digits but form no valid date or time surface as out_of_range, and are
    // turned into DataFormatError so callers have one exception to handle.
    try {
        wall = DateTime(year, month, day, hour, minute, second).AddTicks(fraction);
    } catch (const std::out_of_range&) {
        return fail();
    }
    const std::string_view zone = text.substr(at);
    // No zone means wall-clock time, the counterpart of Unspecified when writing.
    if (zone.empty()) return wall;
    if (zone == "Z") return wall.WithKind(DateTimeKind::Utc);
    // The zone has a fixed form of six characters, such as "+08:00"; ParseDigits copes with
    // shorter ones, so both numbers can be read before the test.
    bool zoneOk = zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':';
    const int offsetHours = ParseDigits(zone, 1, 2, zoneOk),
              offsetMinutes = ParseDigits(zone, 4, 2, zoneOk);
    if (!zoneOk || offsetHours > 14 || offsetMinutes > 59) return fail();
    const int64_t magnitude = (offsetHours * 60 + offsetMinutes) * TimeSpan::TicksPerMinute;
    // The sign covers hours and minutes together: "-03:30" is -210 minutes, not -3 hours plus 30
    // minutes.
    const int64_t offset = zone[0] == '-' ? -magnitude : magnitude;
    // Our own local values carry the zone's offset cut to whole minutes, and a zone's old mean
    // time has seconds too (Shanghai: +08:05:43): such a text is that wall time as it stands,
    // else every load would move it by the lost seconds.
    const DateTime local = wall.WithKind(DateTimeKind::Local);
    if (DateTime::LocalUtcOffset(local).Ticks() / TimeSpan::TicksPerMinute ==
        offset / TimeSpan::TicksPerMinute) {
        return local;
    }
    // An offset other than the local one names an instant: 12:00 at +02:00 is 10:00 UTC, which is
    // then shown in local time. The result is local in either case, and the text's own offset is
    // not kept.
    const int64_t utcTicks = wall.Ticks() - offset;
    // Near the ends of the calendar the shift can leave the range: midnight on 0001-01-01 at
    // +01:00 gives negative ticks and is refused before a DateTime is built.
    if (utcTicks < 0 || utcTicks > DateTime::MaxTicks) return fail();
    return DateTime(utcTicks, DateTimeKind::Utc).ToLocalTime();
}

}  // namespace KeltoProject::Models
