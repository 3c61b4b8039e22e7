/*
 * Steps an animator through fixed frames over a tiny rig and checks the values it produces. The
 * fixture parses the rig first, since both motions are parsed against it, and then registers them
 * under their trigger names. Tests set triggers or booleans, move time with Advance and read the
 * blended result with Value, which applies the animator over the rest values.
 */
#include "engine/puppet/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace engine::puppet {
namespace {

constexpr float kFrame = 1.0f / 60;

// Two motions over one parameter, HeadX: Up goes to 1 and back over 1 s, Down to -1 over 2 s.
class AnimatorTest : public ::testing::Test {
  protected:
    Rig rig = Rig::Parse(R"({"svg": "a.svg", "size": [10, 10],
        "parameters": {"Pose": {"discrete": true}}, "nodes": [{"id": "A"}]})",
                         "rig.json");
    Animator animator;
    // Members are initialised in declaration order, so the rig must stay above this line.
    std::vector<float> rest = rig.RestValues();

    void SetUp() override {
        // Pose is keyed back to 0 at 0.9 s, before the motion ends at 1 s.
        animator.AddMotion("Up", Motion::Parse(R"({"duration": 1, "curves": {
            "HeadX": [[0, 0], [0.5, 1], [1, 0]], "Pose": [[0, 2], [0.9, 0]]}})",
                                               "Up.json", rig));
        // HeadX stays at -1 from 0.5 s to 1.5 s, so a test that advances 0.6 s reads it on the
        // plateau.
        animator.AddMotion("Down", Motion::Parse(R"({"duration": 2, "curves": {
            "HeadX": [[0, 0], [0.5, -1], [1.5, -1], [2, 0]]}})",
                                                 "Down.json", rig));
    }
    // Takes no time step, so it can be read between updates. Each call starts from a fresh copy of
    // the rest values.
    float Value(const char* name) {
        std::vector<float> values = rest;
        animator.Apply(rest, values);
        return values[size_t(rig.ParameterIndex(name))];
    }
    void Advance(float seconds) {
        // The small tolerance keeps rounding in the summed steps from adding a frame: 0.5 s is 30
        // updates, not 31.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) animator.Update(kFrame);
    }
};

TEST_F(AnimatorTest, ATriggerPlaysItsMotionAndEndsAtRest) {
    EXPECT_FALSE(animator.IsInMotion());
    animator.SetTrigger("Up");
    EXPECT_TRUE(animator.IsInMotion());
    EXPECT_EQ(animator.CurrentMotion(), "Up");
    EXPECT_EQ(Value("HeadX"), 0);  // blends in from the idle layer
    Advance(0.5f);
    EXPECT_NEAR(Value("HeadX"), 1, 0.02);
    EXPECT_EQ(Value("Pose"), 2);  // a discrete value once the motion weighs most
    // Brings the total to 1.05 s, just past the motion's duration of 1 s.
    Advance(0.55f);
    EXPECT_FALSE(animator.IsInMotion());
    EXPECT_EQ(animator.CurrentMotion(), "");
    EXPECT_EQ(Value("HeadX"), 0);
    EXPECT_EQ(Value("Pose"), 0);
}

TEST_F(AnimatorTest, ANewTriggerReplacesTheRunningMotionWithABlend) {
    animator.SetTrigger("Down");
    Advance(0.6f);
    const float before = Value("HeadX");
    EXPECT_NEAR(before, -1, 0.02);
    animator.SetTrigger("Up");
    EXPECT_EQ(animator.CurrentMotion(), "Up");
    // No jump at the switch, and frame to frame the value moves smoothly from -1 to 1 (a snap
    // would step by 1 or more).
    float last = Value("HeadX");
    EXPECT_FLOAT_EQ(last, before);
    // Thirty frames are 0.5 s, which is where Up has its peak key.
    for (int i = 0; i < 30; ++i) {
        animator.Update(kFrame);
        const float now = Value("HeadX");
        EXPECT_LT(std::abs(now - last), 0.2f) << i;
        last = now;
    }
    EXPECT_NEAR(Value("HeadX"), 1, 0.02);  // Down has blended out: Up alone, at its peak
}

TEST_F(AnimatorTest, ForceBackHoldsRestAndIgnoresTriggers) {
    animator.SetTrigger("Down");
    Advance(0.6f);
    animator.SetBool("forceBack", true);
    EXPECT_TRUE(animator.GetBool("forceBack"));
    EXPECT_FALSE(animator.IsInMotion());
    EXPECT_LT(Value("HeadX"), -0.9f);  // eases out rather than snapping
    // The extra frame makes sure the blend is over, so the value can be compared with 0 exactly.
    Advance(Animator::kBlendSeconds + kFrame);
    EXPECT_EQ(Value("HeadX"), 0);
    animator.SetTrigger("Up");
    EXPECT_FALSE(animator.IsInMotion());
    Advance(0.3f);
    EXPECT_EQ(Value("HeadX"), 0);

    animator.SetBool("forceBack", false);
    animator.SetTrigger("Up");
    EXPECT_EQ(animator.CurrentMotion(), "Up");
}

TEST_F(AnimatorTest, AnUnknownTriggerLogsOneLineAndIsIgnored) {
    std::vector<std::string> lines;
    Log::SetSink([&](Log::Level, std::string_view line) { lines.emplace_back(line); });
    // A known trigger comes first, so the single log line must be about the second one, and the
    // running motion shows whether that one disturbed it.
    animator.SetTrigger("Up");
    animator.SetTrigger("Dance");
    // The sink writes to a local vector by reference and must be removed before the test returns.
    Log::SetSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Dance"), std::string::npos);
    EXPECT_EQ(animator.CurrentMotion(), "Up");
}

TEST_F(AnimatorTest, OtherBooleansAreKept) {
    EXPECT_FALSE(animator.GetBool("talking"));
    animator.SetBool("talking", true);
    EXPECT_TRUE(animator.GetBool("talking"));
    EXPECT_FALSE(animator.GetBool("forceBack"));
}

}  // namespace
}  // namespace engine::puppet
