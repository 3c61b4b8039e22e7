#include "src/models/ActivityData.h"

#include <algorithm>

#include "src/models/LocalTimeStamps.h"

namespace KeltoProject::Models {
namespace {

using engine::TimeSpan;

constexpr int64_t kDay = 24 * 3600;
// The offsets zones use: -12:00 to +14:00, in quarter hours.
constexpr int64_t kLeastOffset = -12 * 3600, kMostOffset = 14 * 3600, kOffsetStep = 15 * 60;

bool IsZoneOffset(int64_t seconds) {
    return seconds >= kLeastOffset && seconds <= kMostOffset && seconds % kOffsetStep == 0;
}

int64_t Distance(int64_t a, int64_t b) {
    return a > b ? a - b : b - a;
}

// Marks of a daily item lie a day apart and the offsets span more than a day, so a mark far from
// this zone's offset may stand for the day before or after, marked nearer to this zone's offset.
bool NeighbourFitsBetter(int64_t offset, int64_t here) {
    for (int64_t other : {offset - kDay, offset + kDay}) {
        if (IsZoneOffset(other) && Distance(other, here) < Distance(offset, here)) return true;
    }
    return false;
}

}  // namespace

uint32_t ActivityData::DDLTimeStamp() const {
    return static_cast<uint32_t>(LocalTimeStamps::ToTimeStamp(Deadline));
}

std::optional<uint32_t> ActivityData::FinishMarkOf(const std::set<uint32_t>& marks,
                                                   const engine::DateTime& deadline,
                                                   RepeatStatus kind) {
    if (marks.empty()) return std::nullopt;
    const int64_t stamp = LocalTimeStamps::ToTimeStamp(deadline);
    if (marks.contains(static_cast<uint32_t>(stamp))) return static_cast<uint32_t>(stamp);
    // A UTC value or one with an offset is an instant: only its own stamp is its mark.
    if (deadline.Kind() != engine::DateTimeKind::Unspecified) return std::nullopt;
    // The wall-clock time read as if it were UTC: a mark made in a zone of offset o is wall - o.
    static const int64_t epoch = engine::DateTime::UnixEpoch().Ticks();
    const int64_t wall = (deadline.Ticks() - epoch) / TimeSpan::TicksPerSecond;
    const int64_t here = wall - stamp;
    const int64_t earliest = std::max<int64_t>(0, wall - kMostOffset);
    if (earliest > UINT32_MAX) return std::nullopt;
    std::optional<uint32_t> best;
    const auto first = marks.lower_bound(static_cast<uint32_t>(earliest));
    for (auto it = first; it != marks.end() && *it <= wall - kLeastOffset; ++it) {
        const int64_t offset = wall - *it;
        if (!IsZoneOffset(offset)) continue;
        if (kind == RepeatStatus::EveryDay && NeighbourFitsBetter(offset, here)) continue;
        // Of two, the one marked nearer to this zone.
        if (!best || Distance(offset, here) < Distance(wall - *best, here)) best = *it;
    }
    return best;
}

// Kinds count too: a UTC deadline and a wall-clock one with the same ticks are written
// differently and so are different items.
bool ActivityData::operator==(const ActivityData& o) const {
    return Id == o.Id && LocalId == o.LocalId && UserId == o.UserId && Name == o.Name &&
           Description == o.Description && CreateTime == o.CreateTime &&
           CreateTime.Kind() == o.CreateTime.Kind() && Deadline == o.Deadline &&
           Deadline.Kind() == o.Deadline.Kind() && Status == o.Status && EventId == o.EventId &&
           RRuleType == o.RRuleType && advanceTime == o.advanceTime && FinishSet == o.FinishSet;
}

}  // namespace KeltoProject::Models
