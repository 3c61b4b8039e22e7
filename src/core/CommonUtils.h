#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/base/DateTime.h"
#include "src/core/Bytes.h"

namespace KeltoProject::Commons {

// A text that should be Base64 and is not.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Stateless helpers: Unix time stamps, hashing, Base64, weekday names.
class CommonUtils {
public:
    // Local date-time of a Unix time stamp; the zone's offset at the epoch applies throughout.
    static engine::DateTime TimeStampToDateTime(uint32_t timeStamp);
    // Whole seconds since 1970-01-01 00:00 UTC, truncated toward zero. A date-time not marked
    // as UTC is taken as local time.
    static int64_t ToTimeStamp(const engine::DateTime& dateTime);
    static bool IsToday(const engine::DateTime& dateTime);

    // Base64 of the 20-byte HMAC-SHA1 of the UTF-8 message under the UTF-8 key.
    static std::string HMACSha1(std::string_view code, std::string_view key);
    static std::string Base64Encode(const Bytes& bytes);
    static std::string Base64Encode(std::string_view key);
    // Strict standard Base64 (padding required, no line breaks); throws FormatError.
    static Bytes Base64Decode(std::string_view text);
    // MD5 as 32 upper-case hexadecimal digits.
    static std::string Md5Encode(std::string_view key);
    static std::string Md5Encode(const Bytes& bytes);

    // "日" "一" … "六" for 0..6, empty text otherwise.
    static std::string DayOfWeekCN(int dayOfWeek);
    // "SU" "MO" … "SA" (iCalendar BYDAY) for 0..6, empty text otherwise.
    static std::string DayOfWeekRR(int dayOfWeek);
    // The first date on or after `monthStratTime` that falls on weekday `calcWeek` (0 or 7 =
    // Sunday), at the same time of day.
    static engine::DateTime GetEachMonthFirstWeek(const engine::DateTime& monthStratTime,
                                                  int calcWeek);
};

}  // namespace KeltoProject::Commons
