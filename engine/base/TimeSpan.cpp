/*
 * Builds time spans from fractional units through one helper that rounds to whole milliseconds.
 */
#include "engine/base/TimeSpan.h"

#include <cmath>

namespace engine {
namespace {

// Scales to milliseconds before rounding, and halves go away from zero: 0.0625 seconds is 62.5 ms,
// becomes 63 ms and is stored as 630,000 ticks.
TimeSpan Rounded(double value, int64_t scaleTicks) {
    const double ms = value * (static_cast<double>(scaleTicks) / TimeSpan::TicksPerMillisecond);
    return TimeSpan(static_cast<int64_t>(std::llround(ms)) * TimeSpan::TicksPerMillisecond);
}

}  // namespace

TimeSpan TimeSpan::FromDays(double days) { return Rounded(days, TicksPerDay); }
TimeSpan TimeSpan::FromHours(double hours) { return Rounded(hours, TicksPerHour); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return Rounded(minutes, TicksPerMinute); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return Rounded(seconds, TicksPerSecond); }
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return Rounded(milliseconds, TicksPerMillisecond);
}

}  // namespace engine
