/*
 * Turns a date-time into Unix seconds with a per-thread cache of zone offsets by local day. UTC
 * values, days at the ends of the calendar and days without a single offset go to
 * CommonUtils::ToTimeStamp instead.
 */
#include "src/models/LocalTimeStamps.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <unordered_map>

#include "src/core/CommonUtils.h"

namespace KeltoProject::Models {
namespace {

using engine::DateTime;
using engine::TimeSpan;

constexpr int64_t kEpochTicks = 621355968000000000;  // 1970-01-01 00:00
// Marks a day whose offset changes; no real offset comes near this value.
constexpr int64_t kNoSingleOffset = INT64_MIN;

struct OffsetCache {
    std::optional<std::string> tz;
    std::unordered_map<int64_t, int64_t> byDay;  // local day -> offset ticks

    // The cache holds for one zone setting only.
    void Check() {
        const char* now = std::getenv("TZ");
        const std::optional<std::string> current =
            now ? std::optional<std::string>(now) : std::nullopt;
        // A changed TZ makes the kept offsets stale; the size limit only bounds memory.
        if (current != tz || byDay.size() > 200000) {
            tz = current;
            byDay.clear();
        }
    }
    int64_t OffsetOfDay(int64_t day) {
        // A new day starts with the mark and keeps it unless both ends of the day agree, so a day
        // with a change is probed only once too.
        const auto [it, added] = byDay.try_emplace(day, kNoSingleOffset);
        if (added) {
            const DateTime start(day * TimeSpan::TicksPerDay);
            const DateTime end = start.AddTicks(TimeSpan::TicksPerDay - TimeSpan::TicksPerSecond);
            const int64_t first = DateTime::LocalUtcOffset(start).Ticks();
            if (first == DateTime::LocalUtcOffset(end).Ticks()) it->second = first;
        }
        return it->second;
    }
};

thread_local OffsetCache cache;

}  // namespace

int64_t LocalTimeStamps::ToTimeStamp(const DateTime& dateTime) {
    const int64_t ticks = dateTime.Ticks();
    const int64_t day = ticks / TimeSpan::TicksPerDay;
    // The first and last days of the calendar clamp in the exact conversion.
    if (dateTime.Kind() == engine::DateTimeKind::Utc || day < 2 || day > 3652055) {
        return Commons::CommonUtils::ToTimeStamp(dateTime);
    }
    cache.Check();
    const int64_t offset = cache.OffsetOfDay(day);
    if (offset == kNoSingleOffset) return Commons::CommonUtils::ToTimeStamp(dateTime);
    // With an offset of +08:00, 1970-01-01 08:00 gives 8 h - 8 h = 0.
    return (ticks - offset - kEpochTicks) / TimeSpan::TicksPerSecond;
}

}  // namespace KeltoProject::Models
