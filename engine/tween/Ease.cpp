#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {

namespace {

constexpr float kPi = 3.14159265358979f;

float InQuad(float t) {
    return t * t;
}
float OutQuad(float t) {
    return 1 - (1 - t) * (1 - t);
}
float InOutQuad(float t) {
    return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
}

// One run of a flash, rising 0 -> 1 over u in 0..1, shaped by the flash kind.
float FlashShape(Ease ease, float u) {
    switch (ease) {
        case Ease::InFlash:
            return InQuad(u);
        case Ease::OutFlash:
            return OutQuad(u);
        case Ease::InOutFlash:
            return InOutQuad(u);
        default:
            return u;
    }
}

// Back and forth `count` times: odd runs rise, even runs fall.
float FlashWave(Ease ease, float t, float count) {
    if (t <= 0) return 0;
    const float phase = t * count;
    // Rounding up and taking one off keeps the end of a run in that run. With count 2, t = 0.5
    // gives phase 1, run 0, u = 1: the peak. At t = 1 it is run 1, u = 1, so the wave is back at
    // 0.
    const int run = std::max(0, static_cast<int>(std::ceil(phase)) - 1);
    const float u = phase - static_cast<float>(run);
    const float shaped = FlashShape(ease, u);
    return run % 2 == 0 ? shaped : 1 - shaped;
}

float Flash(Ease ease, float t, float count, float period) {
    if (count <= 0) count = 1;
    const float v = FlashWave(ease, t, count);
    if (period == 0) return v;
    const float p = std::clamp(period, -1.0f, 1.0f);
    const float final = FlashWave(ease, 1, count);
    // Runs fade towards (p > 0) or grow from (p < 0) the final value.
    const float weight = p > 0 ? 1 - p * t : 1 + p * (1 - t);
    // With p = 1 the weight falls from 1 to 0 over the tween; with p = -1 it climbs from 0 to 1,
    // so the value sets out from the final one.
    return final + (v - final) * weight;
}

float OutElastic(float t) {
    if (t <= 0 || t >= 1) return t;
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}

// The step response of a spring damped to overshoot by about 10 %, first peak at 0.3; what
// little is left of its ringing at the end is taken out along the way so that it ends at 1.
float OutSpring(float t) {
    constexpr float kDamping = 0.59f;
    constexpr float kRing = kPi / 0.3f;  // damped angular frequency
    constexpr float kDecay = kDamping * kRing / 0.8074f;  // 0.8074 = sqrt(1 - damping²)
    auto rest = [&](float u) {
        return std::exp(-kDecay * u) * (std::cos(kRing * u) + kDecay / kRing * std::sin(kRing * u));
    };
    return 1 - (rest(t) - t * rest(1));
}

}  // namespace

float Evaluate(Ease ease, float t, float overshoot, float period) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float s = overshoot;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return InQuad(t);
        case Ease::OutQuad:
            return OutQuad(t);
        case Ease::InOutQuad:
            return InOutQuad(t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InBack:
            return (s + 1) * t * t * t - s * t * t;
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + (s + 1) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            const float s2 = s * 1.525f;
            const float u = 2 * t;
            if (t < 0.5f) return u * u * ((s2 + 1) * u - s2) / 2;
            const float w = u - 2;
            return (w * w * ((s2 + 1) * w + s2) + 2) / 2;
        }
        case Ease::InElastic:
            return 1 - OutElastic(1 - t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            return t < 0.5f ? (1 - OutElastic(1 - 2 * t)) / 2 : (1 + OutElastic(2 * t - 1)) / 2;
        case Ease::OutSpring:
            return OutSpring(t);
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash:
            return Flash(ease, t, overshoot, period);
    }
    return t;
}

}  // namespace engine::tween
