#include "engine/puppet/Spring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::puppet {
namespace {

struct Tuning {
    float frequency, damping;
};

// Hair-soft, the look-at's critical follow, a sluggish overdamped one and a stiff one whose
// period is far shorter than any frame.
constexpr Tuning kTunings[] = {{9, 0.3f}, {13, 1}, {6, 2.5f}, {900, 0.5f}};
constexpr float kFrameSteps[] = {1.0f / 240, 1.0f / 60, 1.0f / 15, 0.5f};

// How long, at most, a unit step takes to come within 2 %: the slowest decay rate's e-folding,
// about four times over, with room.
float SettleBound(const Tuning& t) {
    const float z = t.damping, w = t.frequency;
    const float slowest = z <= 1 ? z * w : w * (z - std::sqrt(z * z - 1));
    return 6 / slowest;
}

// The overshoot of a unit step for that damping (0 at critical damping and above).
float Overshoot(float damping) {
    if (damping >= 1) return 0;
    return std::exp(-float(M_PI) * damping / std::sqrt(1 - damping * damping));
}

std::string Name(const Tuning& t, float step) {
    return "f=" + std::to_string(t.frequency) + " d=" + std::to_string(t.damping) +
           " step=" + std::to_string(step);
}

TEST(Spring, AStepSettlesInTimeAndNeverSwingsPastItsOvershoot) {
    for (const Tuning& t : kTunings) {
        for (const float step : kFrameSteps) {
            Spring s(t.frequency, t.damping);
            s.Reset(0);
            float highest = 0, lowest = 0, elapsed = 0;
            const float bound = SettleBound(t);
            while (elapsed < bound) {
                s.Step(1, step);
                elapsed += step;
                highest = std::max(highest, s.Value());
                lowest = std::min(lowest, s.Value());
            }
            ASSERT_TRUE(std::isfinite(s.Value())) << Name(t, step);
            EXPECT_NEAR(s.Value(), 1, 0.02f) << Name(t, step);
            EXPECT_LE(highest, 1 + Overshoot(t.damping) + 1e-3f) << Name(t, step);
            EXPECT_GE(lowest, -1e-4f) << Name(t, step) << ": moved away from the target";
        }
    }
}

TEST(Spring, TheSameSpanGivesTheSameValueInBigOrSmallFrames) {
    // Towards a target that holds still, where she is after a span does not depend on how the
    // frames cut it: a slow machine's long frames show the same swing, only fewer of its points.
    for (const Tuning& t : kTunings) {
        Spring fine(t.frequency, t.damping), coarse(t.frequency, t.damping);
        fine.Reset(-2);
        coarse.Reset(-2);
        for (int i = 0; i < 16; ++i) fine.Step(3, 1.0f / 240);
        coarse.Step(3, 16.0f / 240);
        EXPECT_NEAR(fine.Value(), coarse.Value(), 1e-4f) << Name(t, 1.0f / 15);
        EXPECT_NEAR(fine.Velocity(), coarse.Velocity(), 1e-2f) << Name(t, 1.0f / 15);
    }
}

TEST(Spring, AtRestOnItsTargetItStaysThere) {
    Spring s(9, 0.3f);
    s.Reset(4);
    for (const float step : kFrameSteps) s.Step(4, step);
    EXPECT_EQ(s.Value(), 4);
    EXPECT_EQ(s.Velocity(), 0);
    s.Step(5, 0);  // no time passes, nothing moves
    EXPECT_EQ(s.Value(), 4);
}

}  // namespace
}  // namespace engine::puppet
