// The real model in resources/character: it loads (every drawn part exists in the SVG), and the
// motions the app triggers exist, move only parameters the rig knows, last 1-3 s and end at rest.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/base/Resources.h"
#include "engine/puppet/Character.h"

namespace engine::puppet {
namespace {

std::filesystem::path ModelDir() {
    return Resources::Root() / "character";
}

TEST(ModelResources, TheModelLoadsAndItsMotionsEndAtRest) {
    if (!std::filesystem::exists(ModelDir() / "rig.json")) {
        GTEST_SKIP() << "no model in " << ModelDir();
    }
    std::unique_ptr<Character> model;
    ASSERT_NO_THROW(model = Character::Load(ModelDir()));
    const Rig& rig = model->GetRig();
    const auto& animator = model->GetAnimator();
    for (const char* trigger :
         {"Wave", "Nod", "Hop", "Shy", "Surprised", "Think", "Bow", "Laugh", "Tilt", "HighFive",
          "OfferHandL", "OfferHandR", "PoutTurn", "Yawn", "IdleShift", "IdleGlance", "IdleHair",
          "IdleClock", "IdleSleepy"}) {
        const Motion* motion = animator.FindMotion(trigger);
        ASSERT_NE(motion, nullptr) << trigger;
        EXPECT_TRUE(motion->unknownParameters.empty())
            << trigger << " moves " << motion->unknownParameters.front()
            << ", which the rig does not declare";
        EXPECT_GE(motion->duration, 1.0f) << trigger;
        EXPECT_LE(motion->duration, 3.0f) << trigger;
        for (const auto& curve : motion->curves) {
            const auto& p = rig.parameters[size_t(curve.parameter)];
            EXPECT_FLOAT_EQ(curve.ValueAt(motion->duration), p.rest) << trigger << " " << p.name;
            EXPECT_LE(curve.keys.back().time, motion->duration) << trigger << " " << p.name;
        }
    }
    // Every hit area the app's touch table may name has a place on her, and a tap at the
    // centre of its box (what a script's tap @Character/NAME does) hits it, the arms down or
    // raised.
    const auto names = model->HitAreaNames();
    for (const char* area : {"Head", "Face", "Hair", "Ribbon", "Body", "HandL", "HandR"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), area), names.end()) << area;
    }
    for (float pose : {0.0f, 120.0f}) {
        model->SetOverride("ArmLShoulder", pose);
        model->SetOverride("ArmRShoulder", pose);
        model->Update(0);
        for (const auto& name : names) {
            double box[4];
            ASSERT_TRUE(model->HitAreaBounds(name, box)) << name;
            const auto hits = model->HitTest((box[0] + box[2]) / 2, (box[1] + box[3]) / 2, 16);
            EXPECT_NE(std::find(hits.begin(), hits.end(), name), hits.end()) << name << " " << pose;
        }
    }
}

// Startled, she stares: a blink that falls in the first half second of her surprise waits,
// one after it closes her eyes as any other.
TEST(ModelResources, SurpriseHoldsTheBlinkOffForHalfASecond) {
    if (!std::filesystem::exists(ModelDir() / "rig.json")) GTEST_SKIP() << "no model";
    auto model = Character::Load(ModelDir());
    constexpr float kFrame = 1.0f / 60;
    model->GetAnimator().SetTrigger("Surprised");
    model->SetBlink(1);
    for (float t = kFrame; t < 0.45f; t += kFrame) {
        model->Update(kFrame);
        ASSERT_LT(model->Param("EyeClose"), 0.8f) << "shut at " << t << " s";
    }
    for (float t = 0.45f; t < 0.7f; t += kFrame) model->Update(kFrame);
    EXPECT_GE(model->Param("EyeClose"), 0.8f);
}

}  // namespace
}  // namespace engine::puppet
