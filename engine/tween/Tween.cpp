/*
 * Keeps a tween's clock, counts its runs and ends it. Advance turns frame time into a position
 * after the delay, Goto splits that into a run and a time within it, and the subclass shows the
 * result in ApplyAt. A sequence calls Goto on its children directly, so their own pause flag and
 * elapsed time play no part there. Callbacks may kill the tween, hence the repeated IsActive
 * checks.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {

Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
    _ease = ease;
    _overshoot = overshoot;
    _period = period;
    // A custom curve wins in EasedFraction, so an earlier one must be dropped for the new ease to
    // count.
    _curve = nullptr;
    return *this;
}

Tween& Tween::SetEase(std::function<float(float)> curve) {
    _curve = std::move(curve);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    _delay = seconds;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    // Zero becomes one run; any negative count is endless, as the tests elsewhere ask for _loops >
    // 0.
    _loops = loops == 0 ? 1 : loops;
    _loopType = type;
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    _target = target;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    _onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    _onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    _onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    _onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    _onKill = std::move(fn);
    return *this;
}

float Tween::EasedFraction(double time) const {
    const float d = Duration();
    if (d <= 0) return 1;
    const float t = static_cast<float>(std::clamp(time / d, 0.0, 1.0));
    return _curve ? _curve(t) : Evaluate(_ease, t, _overshoot, _period);
}

void Tween::Advance(double dt) {
    if (!IsActive() || _paused) return;
    _elapsed += dt;
    // Time beyond the delay is not lost: delay 0.5 and elapsed 0.6 start the tween at 0.1.
    const double t = _elapsed - _delay;
    if (t >= 0) Goto(t);
}

void Tween::StartIfNeeded() {
    if (_started) return;
    // Set before Startup, so a call back into the tween from there cannot start it twice.
    _started = true;
    Startup();
    if (IsActive() && _onStart) _onStart();
}

namespace {
void Call(const std::function<void()>& fn) {
    if (fn) {
        auto copy = fn;  // the callback may replace itself
        copy();
    }
}
}  // namespace

void Tween::Goto(double t) {
    if (!IsActive()) return;
    StartIfNeeded();
    if (!IsActive()) return;
    const double d = Duration();
    auto reversed = [this](int loop) { return _loopType == LoopType::Yoyo && loop % 2 == 1; };
    // Frame times summed up drift by a few ulps; a microsecond short of the end is the end.
    constexpr double kSlack = 1e-6;
    // Three runs of 0.2 s finish from t = 0.599999 on. A zero duration finishes here even when
    // endless, which also keeps t / d below from dividing by zero.
    if (d <= 0 || (_loops > 0 && t >= d * _loops - kSlack)) {
        const int last = _loops > 0 ? _loops - 1 : _loopsDone;
        while (_loopsDone < last) {
            ApplyAt(d, _loopsDone, reversed(_loopsDone));
            ++_loopsDone;
            if (!IsActive()) return;
            Call(_onStepComplete);
        }
        ApplyAt(d, last, reversed(last));
        if (!IsActive()) return;
        Call(_onUpdate);
        Call(_onStepComplete);
        Finish();
        return;
    }
    const int loop = static_cast<int>(std::floor(t / d));
    // Going back lowers the count without callbacks; the runs taken back report again on the way
    // forward.
    if (loop < _loopsDone) _loopsDone = loop;
    while (_loopsDone < loop) {
        // Close the runs jumped over, so sequences reach their ends and callbacks fire.
        ApplyAt(d, _loopsDone, reversed(_loopsDone));
        ++_loopsDone;
        if (!IsActive()) return;
        Call(_onStepComplete);
    }
    // With d = 2 and t = 5 this shows run 2 at 1 s.
    ApplyAt(t - loop * d, loop, reversed(loop));
    if (IsActive()) Call(_onUpdate);
}

void Tween::Finish() {
    // Set before the callbacks, so a Kill from inside them returns at once and OnKill is not
    // called twice.
    _completed = true;
    Call(_onComplete);
    Call(_onKill);
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    if (complete) return Complete();
    _killed = true;
    Call(_onKill);
}

void Tween::Complete() {
    if (!IsActive()) return;
    StartIfNeeded();
    if (!IsActive()) return;
    // Runs in between are skipped, without OnStepComplete. A yoyo of two loops ends on run 1,
    // which is reversed, so it lands back at its start.
    const int last = _loops > 0 ? _loops - 1 : _loopsDone;
    ApplyAt(Duration(), last, _loopType == LoopType::Yoyo && last % 2 == 1);
    if (IsActive()) Finish();
}

void Tween::Reopen() {
    // _started stays set, so Startup and OnStart do not run again.
    _completed = false;
    _loopsDone = 0;
}

}  // namespace engine::tween
