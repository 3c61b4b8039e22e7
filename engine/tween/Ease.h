#pragma once

namespace engine::tween {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    // Springy: elastic rings out (about a third past the end first), spring settles as a
    // damped spring does, about a tenth past the end and back within the first half.
    InElastic,
    OutElastic,
    InOutElastic,
    OutSpring,
    // Flashes: the value runs back and forth between start and end `overshoot` times (a count;
    // with a fraction the last run stops part way, so even and fractional counts end short of the
    // end value). The In/Out/InOut forms ease each run. `period` in -1..1 weights the runs:
    // above 0 they die down towards the final value, below 0 they grow from it.
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

inline constexpr float kDefaultOvershoot = 1.70158f;

// The eased fraction for t in 0..1. Back uses overshoot as its overshoot amount; flashes use it
// as their count.
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = 0);

}  // namespace engine::tween
