/*
 * Keeps a list of playing motions and lays their curves over given values, each scaled by a weight
 * worked out from its own clock. Starting a motion fades the earlier ones, so several overlap
 * until Update drops them. Update moves time on and Apply only reads.
 */
#include "engine/puppet/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine::puppet {

namespace {

const std::string kNone;

float Smooth(float u) {
    return tween::Evaluate(tween::Ease::InOutSine, std::clamp(u, 0.0f, 1.0f));
}

}  // namespace

// The smallest of the ramps wins, so overlapping fades in a short motion never add up or jump.
float Animator::Playing::Weight() const {
    float w = 1;
    if (motion->fadeIn > 0) w = std::min(w, Smooth(time / motion->fadeIn));
    if (motion->fadeOut > 0) w = std::min(w, Smooth((motion->duration - time) / motion->fadeOut));
    if (fadeStart >= 0)
        w = std::min(w, fadeFrom * (1 - Smooth((time - fadeStart) / kBlendSeconds)));
    return std::max(w, 0.0f);
}

bool Animator::Playing::Done() const {
    return time >= motion->duration || (fadeStart >= 0 && time - fadeStart >= kBlendSeconds);
}

void Animator::AddMotion(std::string name, Motion motion) {
    // The name is copied before the next statement moves it into the key.
    motion.name = name;
    _motions.insert_or_assign(std::move(name), std::move(motion));
}

const Motion* Animator::FindMotion(std::string_view name) const {
    const auto it = _motions.find(name);
    return it == _motions.end() ? nullptr : &it->second;
}

std::vector<std::string> Animator::MotionNames() const {
    std::vector<std::string> names;
    for (const auto& [name, motion] : _motions) names.push_back(name);
    return names;
}

void Animator::FadeCurrent() {
    for (auto& p : _playing) {
        // A motion already fading keeps its start, so repeated triggers can't prolong it. One
        // caught at weight 0.6 fades from 0.6.
        if (p.fadeStart < 0) {
            p.fadeFrom = p.Weight();
            p.fadeStart = p.time;
        }
    }
}

void Animator::SetTrigger(std::string_view name) {
    if (GetBool(kForceBack)) return;
    const Motion* motion = FindMotion(name);
    if (!motion) {
        Log::Warning("Animator: no motion named \"" + std::string(name) + "\"");
        return;
    }
    // Fading comes before the push, or the new motion would fade too. Its pointer stays good as
    // others are added, because std::map doesn't move its nodes.
    FadeCurrent();
    _playing.push_back({motion, std::string(name)});
}

void Animator::SetBool(std::string_view name, bool value) {
    _bools.insert_or_assign(std::string(name), value);
    if (name == kForceBack && value) FadeCurrent();
}

bool Animator::GetBool(std::string_view name) const {
    const auto it = _bools.find(name);
    return it != _bools.end() && it->second;
}

bool Animator::IsInMotion() const {
    return !CurrentMotion().empty();
}

const std::string& Animator::CurrentMotion() const {
    // Each trigger fades all earlier entries, so just the last can be unfaded.
    if (!_playing.empty() && _playing.back().fadeStart < 0) return _playing.back().name;
    return kNone;
}

void Animator::Update(float deltaSeconds) {
    for (auto& p : _playing) p.time += deltaSeconds;
    std::erase_if(_playing, [](const Playing& p) { return p.Done(); });
}

void Animator::Apply(const std::vector<float>& rest, std::vector<float>& values) const {
    std::vector<float> discreteWeight;
    for (const auto& p : _playing) {
        const float w = p.Weight();
        if (w <= 0) continue;
        for (const auto& curve : p.motion->curves) {
            const size_t i = size_t(curve.parameter);
            const float v = curve.ValueAt(p.time);
            if (!curve.discrete) {
                // With rest 0, a curve value of 10 at weight 0.5 adds 5 to what is there.
                values[i] += w * (v - rest[i]);
                continue;
            }
            // The heaviest motion past half weight decides a discrete value.
            if (discreteWeight.empty()) discreteWeight.assign(values.size(), 0.5f);
            // The bar starts at 0.5 and rises to the winner's weight; on a tie the newer motion
            // wins.
            if (w >= discreteWeight[i]) {
                discreteWeight[i] = w;
                values[i] = v;
            }
        }
    }
}

}  // namespace engine::puppet
