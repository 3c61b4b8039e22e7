#include "engine/puppet/Spring.h"

#include <algorithm>
#include <cmath>

namespace engine::puppet {

void Spring::Step(float target, float deltaSeconds) {
    constexpr float kMaxStep = 1.0f / 240;
    const int steps = std::max(1, int(std::ceil(deltaSeconds / kMaxStep)));
    const float h = deltaSeconds / float(steps);
    for (int i = 0; i < steps; ++i) {
        // Semi-implicit Euler: velocity first, then position with the new velocity.
        const float accel =
            -_omega * _omega * (_value - target) - 2 * _damping * _omega * _velocity;
        _velocity += accel * h;
        _value += _velocity * h;
    }
}

}  // namespace engine::puppet
