/*
 * Runs started routines step by step. Start runs the first step at once; Tick later resumes the
 * entries whose innermost wait is due in the given phase. Stopping only marks an entry, and marked
 * or finished entries are destroyed by Purge when no step is on the stack. A routine may therefore
 * start or stop others, or stop itself, while it runs.
 */
#include "engine/base/RoutineRunner.h"

#include <algorithm>

#include "engine/base/Time.h"

namespace engine {
namespace {

bool IsDue(const detail::RoutinePromise& p, RoutineRunner::Phase phase) {
    using detail::WaitKind;
    if (phase == RoutineRunner::Phase::EndOfFrame) return p.wait == WaitKind::EndOfFrame;
    // A wait begun in frame 10 is due from frame 11 on, even for Wait(0).
    const bool laterFrame = Time::FrameCount() > p.suspendedFrame;
    switch (p.wait) {
        case WaitKind::NextFrame: return laterFrame;
        // A tiny slack keeps float sums of frame times (60 x 1/60) from missing their frame.
        case WaitKind::Seconds: return laterFrame && Time::Seconds() + 1e-9 >= p.resumeAt;
        case WaitKind::Until: return laterFrame && p.until();
        default: return false;
    }
}

// Defers purging while a routine of this runner is on the stack.
struct TickGuard {
    int& depth;
    explicit TickGuard(int& d) : depth(d) { ++depth; }
    ~TickGuard() { --depth; }
};

}  // namespace

RoutineRunner::~RoutineRunner() { _entries.clear(); }

RoutineHandle RoutineRunner::Start(Routine routine) {
    if (!routine) return {};
    auto entry = std::make_unique<Entry>();
    entry->handle = RoutineHandle{_nextId++};
    entry->routine = std::move(routine);
    // The entry is held by pointer, so this reference stays good when routines started during the
    // step make the list grow.
    Entry& e = *entry;
    _entries.push_back(std::move(entry));
    const RoutineHandle handle = e.handle;
    RunStep(e);
    // A routine that finished or was stopped in its first step yields an empty handle.
    const bool running = IsRunning(handle);
    if (_ticking == 0) Purge();
    return running ? handle : RoutineHandle{};
}

void RoutineRunner::Stop(RoutineHandle& handle) {
    if (Entry* e = Find(handle)) {
        e->stopped = true;
        if (_ticking == 0) Purge();
    }
    handle = {};
}

void RoutineRunner::StopAll() {
    for (auto& e : _entries) e->stopped = true;
    if (_ticking == 0) Purge();
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    const Entry* e = Find(handle);
    return e && !e->stopped && !e->routine.Done();
}

size_t RoutineRunner::Count() const {
    return std::count_if(_entries.begin(), _entries.end(),
                         [](const auto& e) { return !e->stopped && !e->routine.Done(); });
}

void RoutineRunner::Tick(Phase phase) {
    // Routines started during this tick already ran their first step; they wait for the next.
    {
        TickGuard guard(_ticking);
        // Fixed before the loop: entries added by a step lie beyond it, and none are removed while
        // _ticking is above zero.
        const size_t count = _entries.size();
        for (size_t i = 0; i < count; ++i) {
            Entry& e = *_entries[i];
            if (e.stopped || e.routine.Done()) continue;
            const auto leaf = e.routine.Leaf();
            if (leaf && IsDue(leaf.promise(), phase)) RunStep(e);
        }
    }
    if (_ticking == 0) Purge();
}

RoutineRunner::Entry* RoutineRunner::Find(RoutineHandle handle) const {
    if (!handle) return nullptr;
    for (const auto& e : _entries) {
        if (e->handle == handle) return e.get();
    }
    return nullptr;
}

void RoutineRunner::RunStep(Entry& entry) {
    {
        TickGuard guard(_ticking);
        entry.routine.Resume();
    }
    if (entry.routine.Done()) {
        // Marked before the rethrow, so a failed routine is not resumed again and the next purge
        // removes it.
        entry.stopped = true;
        entry.routine.RethrowIfFailed();
    }
}

void RoutineRunner::Purge() {
    std::erase_if(_entries, [](const auto& e) { return e->stopped || e->routine.Done(); });
}

}  // namespace engine
