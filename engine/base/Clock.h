#pragma once

#include "engine/base/DateTime.h"

namespace engine {

// Where "now" comes from. The process has one current clock: the system clock unless a test or
// `--clock virtual` installs a virtual one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime UtcNow() const = 0;

    static Clock& Current();
    // Installs `clock` as the current one (nullptr restores the system clock). Not owned.
    static void SetCurrent(Clock* clock);
};

class SystemClock final : public Clock {
public:
    DateTime UtcNow() const override;
};

// A clock that stands still until it is told to move.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(DateTime now = DateTime(2025, 1, 1, DateTimeKind::Utc)) { Set(now); }

    DateTime UtcNow() const override { return _utcNow; }
    // A local or unspecified time is read as local wall-clock time.
    void Set(DateTime now) { _utcNow = now.ToUniversalTime(); }
    void Advance(TimeSpan span) { _utcNow = _utcNow + span; }

private:
    DateTime _utcNow;
};

// Installs a clock for the lifetime of a scope, then puts the previous one back.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* _previous;
};

}  // namespace engine
