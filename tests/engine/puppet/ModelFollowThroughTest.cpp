// Her hair and hem on the real model: they trail her moves, a hop lifts them, and they come
// to rest once she holds still, at any frame rate.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/puppet/Character.h"
#include "tests/engine/puppet/RealModel.h"

namespace engine::puppet {
namespace {

const char* const kOutputs[] = {"HairSpringL", "HairSpringR", "TuftSpring", "HairTipSpring",
                                "SkirtLag",    "SkirtLift"};

// Everything that moves her by itself held at rest, so only what a test drives moves.
void HoldStill(Character& c) {
    for (const char* name : {"Breath", "HeadAngle", "HeadX", "HeadY", "BodyX", "BodyAngle"}) {
        c.SetOverride(name, 0);
    }
}

// A hop: up 70 units and down again in half a second, a ballistic arc.
float HopHeight(float t) {
    constexpr float kAir = 0.5f, kHeight = 70;
    if (t <= 0 || t >= kAir) return 0;
    const float u = t / kAir;
    return -4 * kHeight * u * (1 - u);  // up is -y
}

struct Extremes {
    std::map<std::string, float> low, high;
    bool finite = true;
};

void Track(const Character& c, Extremes& e) {
    for (const char* name : kOutputs) {
        const float v = c.Param(name);
        e.finite = e.finite && std::isfinite(v);
        e.low[name] = std::min(e.low[name], v);
        e.high[name] = std::max(e.high[name], v);
    }
}

using ModelFollowThrough = RealModelTest;

TEST_F(ModelFollowThrough, AHopLiftsTheHairThenItSettlesAtAnyFrameRate) {
    for (const float step : {1.0f / 15, 1.0f / 60, 1.0f / 240}) {
        auto c = Character::Load(ModelDir());
        HoldStill(*c);
        Extremes e;
        float t = 0, rising = 0, falling = 0;
        for (; t < 0.5f + 1e-4f; t += step) {
            c->SetOverride("BodyY", HopHeight(t));
            c->Update(step);
            Track(*c, e);
            if (t < 0.14f) rising = c->Param("HairTipSpring");
            falling = c->Param("HairTipSpring");
        }
        c->SetOverride("BodyY", 0);
        for (; t < 3.5f; t += step) c->Update(step);
        const std::string at = "frame " + std::to_string(step);
        ASSERT_TRUE(e.finite) << at;
        // Up is -y: taking off, the tips hang back below where she holds them; on the way
        // down they float above.
        EXPECT_GT(rising, 0) << at;
        EXPECT_LT(falling, 0) << at;
        EXPECT_LT(e.low["HairTipSpring"], -10) << at;
        EXPECT_LT(e.low["SkirtLift"], -3) << at;
        EXPECT_GT(std::abs(e.low["TuftSpring"]) + e.high["TuftSpring"], 3) << at;
        for (const char* name : kOutputs) {
            EXPECT_NEAR(c->Param(name), 0, 0.05f) << at << " " << name << " still swinging";
        }
    }
}

TEST_F(ModelFollowThrough, TheHopMotionLiftsHerHairAndHem) {
    auto c = Character::Load(ModelDir());
    const Motion* hop = c->GetAnimator().FindMotion("Hop");
    ASSERT_NE(hop, nullptr);
    c->GetAnimator().SetTrigger("Hop");
    Extremes e;
    for (float t = 0; t < hop->duration; t += 1.0f / 60) {
        c->Update(1.0f / 60);
        Track(*c, e);
    }
    EXPECT_LT(e.low["HairTipSpring"], -10);
    EXPECT_LT(e.low["SkirtLift"], -3);
    // Then only her breathing and sway stir them, a little.
    for (int i = 0; i < 180; ++i) c->Update(1.0f / 60);
    Extremes after;
    for (int i = 0; i < 300; ++i) {
        c->Update(1.0f / 60);
        Track(*c, after);
    }
    for (const char* name : kOutputs) {
        EXPECT_LT(std::max(-after.low[name], after.high[name]), 1.5f) << name;
    }
}

TEST_F(ModelFollowThrough, AStillCharacterKeepsThemStill) {
    auto c = Character::Load(ModelDir());
    HoldStill(*c);
    for (int i = 0; i < 300; ++i) {
        c->Update(i % 2 ? 1.0f / 60 : 1.0f / 24);
        for (const char* name : kOutputs) ASSERT_EQ(c->Param(name), 0) << name << " frame " << i;
    }
}

TEST_F(ModelFollowThrough, TheyTrailATurnAndASwayBeforeCatchingUp) {
    // Her head tips anticlockwise on screen, or her body slides to +x: either carries the
    // locks' tips (below the head's pivot) and the hem to +x. They trail behind at -x, which
    // is a clockwise turn (positive degrees) against her until they catch up.
    struct Case {
        const char* driver;
        float to;
        std::vector<const char*> trailing;
    };
    const Case cases[] = {{"HeadAngle", -6, {"HairSpringL", "HairSpringR"}},
                          {"BodyX", 20, {"HairSpringL", "HairSpringR", "SkirtLag"}}};
    for (const Case& k : cases) {
        auto c = Character::Load(ModelDir());
        HoldStill(*c);
        std::map<std::string, float> first;  // each one's first clear swing
        for (int i = 0; i < 30; ++i) {
            c->SetOverride(k.driver, k.to * std::min(1.0f, float(i) / 10));
            c->Update(1.0f / 60);
            for (const char* name : k.trailing) {
                const float v = c->Param(name);
                if (!first.count(name) && std::abs(v) > 0.05f) first[name] = v;
            }
        }
        for (const char* name : k.trailing) {
            ASSERT_TRUE(first.count(name)) << k.driver << ": " << name << " never swung";
            EXPECT_GT(first[name], 0) << k.driver << ": " << name << " swung the wrong way first";
        }
    }
}

}  // namespace
}  // namespace engine::puppet
