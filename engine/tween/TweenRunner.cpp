/*
 * Keeps the list of playing tweens and moves it forward once per LateUpdate. Tick, Kill and
 * KillAll walk a copy of the list, so it can change while tweens run or die, and dead entries are
 * swept from the real list afterwards.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <stdexcept>

#include "engine/base/Time.h"

namespace engine::tween {

TweenRunner& Runner() {
    TweenRunner* runner = TweenRunner::GetInstance();
    if (!runner) throw std::logic_error("no TweenRunner in the scene");
    return *runner;
}

void TweenRunner::LateUpdate() {
    Tick(Time::DeltaTime());
}

void TweenRunner::Tick(double dt) {
    const long long frame = Time::FrameCount();
    const std::vector<TweenPtr> playing = _tweens;  // callbacks may add or kill tweens
    for (const auto& t : playing) {
        // A tween made in this frame waits for the next one, so it is never charged for time that
        // passed before it existed.
        if (t->_inSequence || t->_birthFrame == frame) continue;
        t->Advance(dt);
    }
    std::erase_if(_tweens, [](const TweenPtr& t) { return !t->IsActive() || t->_inSequence; });
}

void TweenRunner::Add(TweenPtr tween) {
    tween->_birthFrame = Time::FrameCount();
    _tweens.push_back(std::move(tween));
}

int TweenRunner::Kill(const void* target, bool complete) {
    int killed = 0;
    const std::vector<TweenPtr> playing = _tweens;
    for (const auto& t : playing) {
        // Tweens held in a sequence are neither killed nor counted here.
        if (t->Target() == target && t->IsActive() && !t->_inSequence) {
            t->Kill(complete);
            ++killed;
        }
    }
    std::erase_if(_tweens, [](const TweenPtr& t) { return !t->IsActive(); });
    return killed;
}

void TweenRunner::KillAll() {
    const std::vector<TweenPtr> playing = _tweens;
    for (const auto& t : playing) t->Kill();
    _tweens.clear();
}

void TweenRunner::Release(const Tween& tween) {
    std::erase_if(_tweens, [&](const TweenPtr& t) { return t.get() == &tween; });
}

}  // namespace engine::tween
