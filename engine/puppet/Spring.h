#pragma once

namespace engine::puppet {

// A damped spring pulling a value towards a target: critically damped (damping 1) for smooth
// following without overshoot, below 1 for the swing of hair and cloth, above 1 for a slow
// creep. Each step solves the motion exactly for a target held over the step, so any frame
// time is stable (a long frame after a stall lands where many short ones would) and the same
// frame times always give the same values.
class Spring {
  public:
    Spring(float frequency, float damping) : _omega(frequency), _damping(damping) {}

    void Step(float target, float deltaSeconds);
    void Reset(float value) {
        _value = value;
        _velocity = 0;
    }
    float Value() const { return _value; }
    float Velocity() const { return _velocity; }

  private:
    float _omega;  // natural angular frequency, radians a second
    float _damping;
    float _value = 0;
    float _velocity = 0;
};

}  // namespace engine::puppet
