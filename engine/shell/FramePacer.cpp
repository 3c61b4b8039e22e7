#include "engine/shell/FramePacer.h"

#include <thread>

namespace engine {

FramePacer::FramePacer(bool virtualTime, Now now, Sleep sleep)
    : _virtualTime(virtualTime), _now(std::move(now)), _sleep(std::move(sleep)) {}

FramePacer::Seconds FramePacer::SteadyNow() {
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch());
}

void FramePacer::ThreadSleep(Seconds span) {
    std::this_thread::sleep_for(span);
}

bool FramePacer::MustKeepRealTime() const {
    return !_virtualTime || (IsNetworkBusy && IsNetworkBusy());
}

void FramePacer::BeforeFrame(double frameSeconds) {
    if (!MustKeepRealTime()) {
        _pacing = false;
        return;
    }
    const Seconds now = _now();
    if (!_pacing) {
        // The first paced frame starts the count; frames before it ran free.
        _pacing = true;
        _slotStart = now;
        return;
    }
    const Seconds due = _slotStart + Seconds(frameSeconds);
    if (now < due) _sleep(due - now);
    // Each frame starts a frame's length after the previous one began; a slow frame earns
    // later frames no head start.
    _slotStart = std::max(due, _now());
}

}  // namespace engine
