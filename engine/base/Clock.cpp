/*
 * Holds the process's current clock as a plain pointer, where null stands for the system clock.
 */
#include "engine/base/Clock.h"

#include <chrono>

namespace engine {
namespace {

constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

SystemClock& TheSystemClock() {
    static SystemClock clock;
    return clock;
}

Clock* current = nullptr;

}  // namespace

Clock& Clock::Current() { return current ? *current : TheSystemClock(); }
void Clock::SetCurrent(Clock* clock) { current = clock; }

DateTime SystemClock::UtcNow() const {
    using namespace std::chrono;
    const auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    // Ticks are 100 ns long, hence the division of the nanoseconds.
    return DateTime(UnixEpochTicks + since / 100, DateTimeKind::Utc);
}

// Scopes must end in reverse order, or an older clock would be put back.
ScopedClock::ScopedClock(Clock& clock) : _previous(current) { current = &clock; }
ScopedClock::~ScopedClock() { current = _previous; }

}  // namespace engine
