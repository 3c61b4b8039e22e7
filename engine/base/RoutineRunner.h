#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/base/Routine.h"

namespace engine {

// The routines of one component. The scene ticks it twice a frame: after Update (frame, time and
// predicate waits) and at the end of the frame (end-of-frame waits).
class RoutineRunner {
public:
    enum class Phase { AfterUpdate, EndOfFrame };

    RoutineRunner() = default;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner();

    // Runs the routine up to its first wait at once; an exception it throws is passed on.
    RoutineHandle Start(Routine routine);
    // Safe on an empty or finished handle, and from inside the routine itself.
    void Stop(RoutineHandle& handle);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;
    // True while one of these routines is running (on the stack), so its owner must stay.
    bool InStep() const { return _ticking > 0; }

    void Tick(Phase phase);

    // Routines held by every runner of the process (running, or ended and not yet let go): a
    // long run checks it does not grow.
    static size_t HeldCount() { return _held; }

private:
    struct Entry {
        Entry() { ++_held; }
        ~Entry() { --_held; }
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        RoutineHandle handle;
        Routine routine;
        bool stopped = false;
    };
    static inline size_t _held = 0;

    Entry* Find(RoutineHandle handle) const;
    void RunStep(Entry& entry);
    void Purge();

    std::vector<std::unique_ptr<Entry>> _entries;
    uint64_t _nextId = 1;
    int _ticking = 0;
};

}  // namespace engine
