#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

namespace engine::tween {
namespace {

TEST(Ease, CurvesStartAtZeroEndAtOneAndPassKnownPoints) {
    struct Case {
        Ease ease;
        float half;  // value at t = 0.5
    };
    const float s = kDefaultOvershoot;
    const Case cases[] = {
        {Ease::Linear, 0.5f},
        {Ease::InSine, 1 - std::cos(3.14159265f / 4)},
        {Ease::OutSine, std::sin(3.14159265f / 4)},
        {Ease::InOutSine, 0.5f},
        {Ease::InQuad, 0.25f},
        {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},
        {Ease::InCubic, 0.125f},
        {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},
        {Ease::InBack, (s + 1) * 0.125f - s * 0.25f},
        {Ease::OutBack, 1 - ((s + 1) * 0.125f - s * 0.25f)},
        {Ease::InOutBack, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, 0), 0, 1e-5);
        EXPECT_NEAR(Evaluate(c.ease, 1), 1, 1e-5);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-5);
    }
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0);      // pulls back first
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1);     // overshoots at the end
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 2), 1);  // clamped
}

// Highest and lowest value over a fine walk of t, and the largest step between neighbours.
struct Walk {
    float max = 0, min = 0, maxAt = 0, step = 0;
};
Walk WalkCurve(Ease ease) {
    float last = Evaluate(ease, 0);
    Walk w{last, last, 0, 0};
    for (int i = 1; i <= 1000; ++i) {
        const float t = float(i) / 1000, v = Evaluate(ease, t);
        if (v > w.max) w.max = v, w.maxAt = t;
        w.min = std::min(w.min, v);
        w.step = std::max(w.step, std::abs(v - last));
        last = v;
    }
    return w;
}

TEST(Ease, SpringyCurvesEndExactlyAndOvershootByTheirMeasure) {
    struct Case {
        Ease ease;
        float maxLow, maxHigh;  // peak above 1 (or, for the in-curve, 1 itself)
        float minLow, minHigh;  // lowest point
    };
    const Case cases[] = {
        {Ease::OutSpring, 1.08f, 1.12f, 0, 0},
        {Ease::OutElastic, 1.3f, 1.4f, 0, 0},
        {Ease::InElastic, 1, 1, -0.4f, -0.3f},
        {Ease::InOutElastic, 1.1f, 1.2f, -0.2f, -0.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, 0), 0, 1e-5);
        EXPECT_NEAR(Evaluate(c.ease, 1), 1, 1e-5);
        const Walk w = WalkCurve(c.ease);
        EXPECT_GE(w.max, c.maxLow);
        EXPECT_LE(w.max, c.maxHigh + 1e-5f);
        EXPECT_GE(w.min, c.minLow - 1e-5f);
        EXPECT_LE(w.min, c.minHigh + 1e-5f);
        EXPECT_LT(w.step, 0.02f);  // continuous: no jump anywhere, the middle of in-out included
    }
}

TEST(Ease, SpringPeaksEarlyThenSettles) {
    const Walk w = WalkCurve(Ease::OutSpring);
    EXPECT_NEAR(w.maxAt, 0.3f, 0.02f);
    for (float t = 0.65f; t <= 1; t += 0.01f) {
        EXPECT_NEAR(Evaluate(Ease::OutSpring, t), 1, 0.01f) << t;
    }
    EXPECT_GT(Evaluate(Ease::OutSpring, 0.1f), 0.3f);  // leaves quickly, unlike an in-curve
}

TEST(Ease, FlashRunsBackAndForthCountTimes) {
    // One run is a plain ramp; two end back at the start; three at the end.
    EXPECT_NEAR(Evaluate(Ease::Flash, 0.3f, 1), 0.3f, 1e-5);
    EXPECT_NEAR(Evaluate(Ease::Flash, 0.5f, 2), 1, 1e-5);
    EXPECT_NEAR(Evaluate(Ease::Flash, 0.75f, 2), 0.5f, 1e-5);
    EXPECT_NEAR(Evaluate(Ease::Flash, 1, 2), 0, 1e-5);
    EXPECT_NEAR(Evaluate(Ease::Flash, 1, 3), 1, 1e-5);
    // The default count (1.70158) stops part way back: 1 - 0.70158.
    EXPECT_NEAR(Evaluate(Ease::Flash, 1), 1 - 0.70158f, 1e-4);
    // Shaped runs: out-flash rises fast, in-flash slowly.
    EXPECT_NEAR(Evaluate(Ease::OutFlash, 0.25f, 2), 0.75f, 1e-5);
    EXPECT_NEAR(Evaluate(Ease::InFlash, 0.25f, 2), 0.25f, 1e-5);
    EXPECT_NEAR(Evaluate(Ease::InOutFlash, 0.25f, 2), 0.5f, 1e-5);
    // A positive period makes the runs die down towards the final value.
    const float loud = Evaluate(Ease::Flash, 5.0f / 6, 3);  // half way up the third run
    const float damped = Evaluate(Ease::Flash, 5.0f / 6, 3, 1);
    EXPECT_LT(std::abs(damped - 1), std::abs(loud - 1));
    EXPECT_NEAR(Evaluate(Ease::Flash, 1, 3, 1), 1, 1e-5);
}

}  // namespace
}  // namespace engine::tween
