/*
 * Checks how the mixer turns decibels into linear gain and how exposed parameters reach their
 * groups. A parameter name is first tied to a group with ExposeVolume; SetFloat then stores a
 * decibel value for it, GetFloat reads it back, and Gain returns the linear result with the Master
 * group multiplied in. Each test makes its own mixer, so no settings carry over.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine::audio {
namespace {

// Gain is 10 to the power dB / 20, so -6.0206 gives 0.5. At -80 the formula would still give
// 0.0001, yet the result must be exactly 0, while -79.9 stays audible.
TEST(AudioMixerGain, DecibelsToLinearWithMinus80AsSilence) {
    struct Case {
        float dB;
        float gain;
    };
    const Case cases[] = {
        {0.0f, 1.0f},    {-6.0206f, 0.5f}, {-20.0f, 0.1f},
        {-40.0f, 0.01f}, {6.0206f, 2.0f},  {-79.9f, 1.0116e-4f},
        {-80.0f, 0.0f},  {-120.0f, 0.0f},  {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const auto& c : cases) {
        // The tolerance scales with the expected gain, as a fixed one would let tiny gains pass as
        // zero; the small constant covers the cases that expect 0.
        EXPECT_NEAR(AudioMixer::DecibelToGain(c.dB), c.gain, c.gain * 1e-3f + 1e-9f) << c.dB;
    }
}

TEST(AudioMixerParams, UnknownParametersAreRefusedAndLeaveTheValueAlone) {
    AudioMixer mixer;
    // An arbitrary start value, to show that a failed GetFloat leaves its output argument
    // untouched.
    float dB = 12.5f;
    EXPECT_FALSE(mixer.SetFloat("tarVoice", -80));
    EXPECT_FALSE(mixer.GetFloat("tarVoice", dB));
    EXPECT_EQ(dB, 12.5f);
    EXPECT_FLOAT_EQ(mixer.Gain("Master"), 1.0f);
}

TEST(AudioMixerParams, ExposedVolumeSetsItsGroupOnly) {
    AudioMixer mixer;
    mixer.AddGroup("Voice");
    mixer.AddGroup("Effects");
    mixer.ExposeVolume("tarVoice", "Voice");
    ASSERT_TRUE(mixer.SetFloat("tarVoice", -6.0206f));
    float dB = 0;
    ASSERT_TRUE(mixer.GetFloat("tarVoice", dB));
    EXPECT_FLOAT_EQ(dB, -6.0206f);
    EXPECT_NEAR(mixer.Gain("Voice"), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(mixer.Gain("Effects"), 1.0f);
    EXPECT_FLOAT_EQ(mixer.Gain("Master"), 1.0f);

    // Adding the group again (a second VoicePlayer, say) keeps what was set.
    mixer.AddGroup("Voice");
    mixer.ExposeVolume("tarVoice", "Voice");
    EXPECT_NEAR(mixer.Gain("Voice"), 0.5f, 1e-4f);
}

TEST(AudioMixerParams, ValuesAreClampedToTheMixerRange) {
    AudioMixer mixer;
    mixer.ExposeVolume("tarVoice", "Voice");  // the group comes with it
    EXPECT_TRUE(mixer.HasGroup("Voice"));
    struct Case {
        float set;
        float stored;
    };
    // The stored range is -80 to 20, and NaN ends up at the silent end.
    for (const Case c : {Case{-200, -80}, Case{-80, -80}, Case{40, 20}, Case{-3, -3},
                         Case{std::numeric_limits<float>::quiet_NaN(), -80}}) {
        ASSERT_TRUE(mixer.SetFloat("tarVoice", c.set));
        // Starts at a value that no case expects, so a GetFloat that wrote nothing would show up.
        float dB = 1;
        mixer.GetFloat("tarVoice", dB);
        EXPECT_EQ(dB, c.stored) << c.set;
    }
}

TEST(AudioMixerParams, GroupGainIncludesMaster) {
    AudioMixer mixer;
    mixer.ExposeVolume("tarMaster", "Master");
    mixer.ExposeVolume("tarVoice", "Voice");
    mixer.SetFloat("tarMaster", -6.0206f);
    mixer.SetFloat("tarVoice", -6.0206f);
    // The gains multiply: 0.5 for the group times 0.5 for Master.
    EXPECT_NEAR(mixer.Gain("Voice"), 0.25f, 1e-4f);
    EXPECT_NEAR(mixer.Gain("NoSuchGroup"), 0.5f, 1e-4f);  // plays as Master
    mixer.SetFloat("tarMaster", -80);
    EXPECT_EQ(mixer.Gain("Voice"), 0.0f);
}

}  // namespace
}  // namespace engine::audio
