/*
 * Drives a row of bars from audio samples and checks how their heights answer over time. Build
 * fills the list and wraps it in a VoiceWav, Change turns samples into levels and target heights,
 * and the tween runner in the scene then moves the bars as Run steps frames. Build comes before
 * any call on wav, which is null until then. Heights are read from the nodes themselves, so a test
 * must run enough frames before looking at them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Scene.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Node.h"
#include "src/speech/VoiceWav.h"

namespace KeltoProject::UiComponent {
namespace {

// Bars in a row under a scene whose tweens run frame by frame; the curve is t itself.
class VoiceWavTest : public ::testing::Test {
  protected:
    void Build(int bars) {
        // Height 10 is also the silent height the later tests expect, so an untouched bar already
        // looks silent.
        for (int i = 0; i < bars; ++i) list.Add("Bar" + std::to_string(i)).Size({14, 10});
        wav = std::make_unique<VoiceWav>(list, [](float t) { return t; });
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame, since a product such as 0.35 * 60 may land
        // just under 21 and would be cut to 20.
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) scene.Frame(1.0 / 60);
    }
    float Height(int bar) const { return list.Child(size_t(bar)).SizeDelta().y; }

    engine::Scene scene;
    engine::tween::TweenRunner& tweens = scene.Add<engine::tween::TweenRunner>();
    engine::ui::Node list{"VoiceWavList"};
    // Declared last so that it is destroyed first, while the list and the scene it works on still
    // exist.
    std::unique_ptr<VoiceWav> wav;
};

TEST_F(VoiceWavTest, WeightsFollowTheCurveFromTheEdgesToTheMiddle) {
    Build(5);
    EXPECT_EQ(wav->Weights(), (std::vector<float>{0.0f, 0.5f, 1.0f, 0.5f, 0.0f}));
}

// With four bars the curve is read at 0, 1, 1, 0. The two middle bars share the peak instead of
// stopping short of it on either side of a missing centre.
TEST_F(VoiceWavTest, AnEvenRowsTwoMiddleBarsBothTakeTheCurvesTop) {
    Build(4);
    EXPECT_EQ(wav->Weights(), (std::vector<float>{0.0f, 1.0f, 1.0f, 0.0f}));
}

// Eight samples in twos fill only four of the five bars, so the last level stays 0. In the bucket
// case the pairs (0.01, 0.03) and (0.02, 0.01) give 0.03 * 18 = 0.54 and 0.02 * 18 = 0.36.
TEST_F(VoiceWavTest, LevelsAreTheLoudestSampleOfEachBucketTimes18) {
    Build(5);  // 8 samples make buckets of 2
    struct Case {
        const char* name;
        std::vector<float> samples;
        std::vector<float> levels;
    };
    const Case cases[] = {
        {"1/18 is full", {1.0f / 18, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},
        {"quiet scales", {0, 0.02f, 0, 0, 0, 0, 0, 0}, {0.36f, 0, 0, 0, 0}},
        {"only negative is silent", {-0.5f, -0.2f, -0.9f, -0.1f, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {"the loudest of the bucket",
         {0.01f, 0.03f, 0.02f, 0.01f, 0, 0, 0, 0},
         {0.54f, 0.36f, 0, 0, 0}},
        // 7 samples in buckets of 1: the sixth and seventh fall past the row.
        {"samples past the last bucket are left out",
         {0, 0, 0, 0, 0.01f, 0.5f, 0.5f},
         {0, 0, 0, 0, 0.18f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wav->Change(c.samples);
        ASSERT_EQ(wav->Levels().size(), c.levels.size());
        for (size_t i = 0; i < c.levels.size(); ++i)
            EXPECT_NEAR(wav->Levels()[i], c.levels[i], 1e-5);
    }
}

// A sample of 1 times 18 must count as level 1 for these bounds to hold: the target lies between
// 10 + 319 = 329 and 10 + 377 = 387. The height is compared with the target read back, as only its
// range is fixed. The rise is over by 0.3 s and the fall by 0.65 s.
TEST_F(VoiceWavTest, AFullBarRisesBetween110And130PercentOfItsWeightAndFallsBack) {
    Build(5);
    std::vector<float> loud(8, 0.0f);
    loud[4] = 1;  // bucket 2: the middle bar, weight 1
    wav->Change(loud);
    const float target = wav->Targets()[2];
    EXPECT_GE(target, 10 + 290 * 1.1f - 0.01f);
    EXPECT_LE(target, 10 + 290 * 1.3f + 0.01f);
    Run(0.3);
    EXPECT_NEAR(Height(2), target, 0.5f);
    EXPECT_FLOAT_EQ(list.Child(2).SizeDelta().x, 14) << "only the height moves";
    Run(0.35);
    EXPECT_NEAR(Height(2), 10, 0.01f);
}

// Three samples cannot give five bars a bucket each, so the levels become 0 and the targets 10.
// The check above 100 proves the bars were raised when the short input arrived.
TEST_F(VoiceWavTest, FewerSamplesThanBarsRestartsEveryBarAtTheSilentHeight) {
    Build(5);
    wav->Change(std::vector<float>(8, 1.0f));
    Run(0.15);
    EXPECT_GT(Height(2), 100);
    wav->Change({1.0f, 1.0f, 1.0f});
    for (float l : wav->Levels()) EXPECT_EQ(l, 0);
    for (float t : wav->Targets()) EXPECT_EQ(t, 10);
    Run(0.32);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(Height(i), 10, 0.01f) << "bar " << i << " restarted";
}

TEST_F(VoiceWavTest, ResetBringsEveryBarDown) {
    Build(5);
    wav->Change(std::vector<float>(8, 1.0f));
    Run(0.2);
    wav->Reset(0.1f);
    // Seven frames, one more than the six that 0.1 s takes.
    Run(0.12);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(Height(i), 10, 0.01f);
}

TEST(VoiceWavRow, OneBarIsNoRow) {
    engine::ui::Node list{"VoiceWavList"};
    list.Add("Bar0");
    EXPECT_THROW(VoiceWav(list, [](float) { return 1.0f; }), std::invalid_argument);
}

}  // namespace
}  // namespace KeltoProject::UiComponent
