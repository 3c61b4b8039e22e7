#include "engine/puppet/Spring.h"

#include <cmath>

namespace engine::puppet {

namespace {

struct State {
    double x, v;  // offset from the target and velocity
};

// x'' + 2 z w x' + w^2 x = 0 from (x, v) over t, in closed form for each kind of damping.
State Solve(State s, double w, double z, double t) {
    if (w <= 0) return {s.x + s.v * t, s.v};
    const double a = z * w;
    if (std::abs(z - 1) < 1e-4) {
        const double e = std::exp(-w * t), k = s.v + w * s.x;
        return {(s.x + k * t) * e, (s.v - w * k * t) * e};
    }
    if (z < 1) {
        const double wd = w * std::sqrt(1 - z * z);
        const double e = std::exp(-a * t), c = std::cos(wd * t), n = std::sin(wd * t);
        return {e * (s.x * c + (s.v + a * s.x) / wd * n),
                e * (s.v * c - (a * s.v + w * w * s.x) / wd * n)};
    }
    const double root = w * std::sqrt(z * z - 1);
    const double r1 = -a + root, r2 = -a - root;
    const double c2 = (s.v - r1 * s.x) / (r2 - r1), c1 = s.x - c2;
    const double e1 = std::exp(r1 * t), e2 = std::exp(r2 * t);
    return {c1 * e1 + c2 * e2, r1 * c1 * e1 + r2 * c2 * e2};
}

}  // namespace

void Spring::Step(float target, float deltaSeconds) {
    if (!(deltaSeconds > 0)) return;
    const State s = Solve({double(_value) - target, _velocity}, _omega, _damping, deltaSeconds);
    _value = float(target + s.x);
    _velocity = float(s.v);
}

}  // namespace engine::puppet
