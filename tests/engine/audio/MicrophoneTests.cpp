/*
 * Records from a virtual microphone into clips and checks how far each recording has got and which
 * samples it holds. Time and Microphone keep static state, so the fixture clears both before and
 * after each test and installs one device that hears a known ramp. A test starts a clip, moves
 * engine time by whole frames, then reads the position and samples. As each ramp value is unique,
 * a sample tells exactly which moment of the sound was heard.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/Microphone.h"
#include "engine/audio/VirtualMicrophone.h"
#include "engine/base/Time.h"

namespace engine::audio {
namespace {

// A fresh engine clock and one virtual microphone hearing a ramp (sample i is i / 100000).
class MicrophoneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        Microphone::Clear();
        auto owned = std::make_unique<VirtualMicrophone>("virtual");
        // The raw pointer is taken before the move, since `owned` is empty once Install has
        // received the device.
        mic = owned.get();
        // At 8000 Hz this is 5 s of sound, longer than any recording here, and its top value
        // 0.39999 stays inside the sample range.
        std::vector<float> ramp(40000);
        for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i) / 100000;
        mic->Hear(ramp, 8000);
        Microphone::Install(std::move(owned));
    }
    void TearDown() override {
        Microphone::Clear();
        Time::Reset();
    }
    // Engine time in whole frames of 1/60 s, as the scene moves it.
    static void Advance(double seconds) {
        // Adding 0.5 before the cut to int rounds to the nearest frame, so 0.1 s is 6 frames even
        // if the product lands just below 6.
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) Time::BeginFrame(1.0 / 60);
    }

    VirtualMicrophone* mic = nullptr;
};

TEST_F(MicrophoneTest, ARecordingFollowsEngineTimeFromTheStartOfTheSound) {
    EXPECT_EQ(Microphone::Devices(), std::vector<std::string>{"virtual"});
    auto clip = Microphone::Start("", false, 2, 8000);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Length(), 16000u);
    EXPECT_EQ(Microphone::GetPosition(""), 0u) << "nothing is heard in the frame it starts";
    Advance(0.5);
    // 0.5 s at 8000 Hz is 4000 samples, so the last one written has index 3999.
    EXPECT_EQ(Microphone::GetPosition(""), 4000u);
    EXPECT_FLOAT_EQ(clip->Samples()[3999], 3999.0f / 100000);
    EXPECT_TRUE(Microphone::IsRecording("virtual"));
}

TEST_F(MicrophoneTest, AFullClipStopsHearingButKeepsItsSamplesUntilEnded) {
    auto clip = Microphone::Start("", false, 1, 8000);
    Advance(1.5);
    // 1.5 s would be 12000 samples, but the clip holds 8000. The position stays at the clip's
    // length until End sets it back to 0.
    EXPECT_EQ(Microphone::GetPosition(""), 8000u);
    EXPECT_FALSE(Microphone::IsRecording(""));
    EXPECT_FALSE(mic->IsOpen());
    EXPECT_FLOAT_EQ(clip->Samples().back(), 7999.0f / 100000);
    Microphone::End("");
    EXPECT_EQ(Microphone::GetPosition(""), 0u);
}

TEST_F(MicrophoneTest, ALoopingClipWrapsAround) {
    auto clip = Microphone::Start("", true, 1, 8000);
    Advance(1.25);
    // 10000 samples into a clip of 8000 leave the position at 2000: indices 0 to 1999 now hold
    // samples 8000 to 9999, and index 2000 is still from the first pass.
    EXPECT_EQ(Microphone::GetPosition(""), 2000u);
    EXPECT_TRUE(Microphone::IsRecording(""));
    EXPECT_FLOAT_EQ(clip->Samples()[0], 8000.0f / 100000) << "the second second over the first";
    EXPECT_FLOAT_EQ(clip->Samples()[2000], 2000.0f / 100000) << "the first second's rest";
}

TEST_F(MicrophoneTest, StartingAgainEndsTheRecordingAndHearsTheSoundAnew) {
    Microphone::Start("", false, 2, 8000);
    Advance(0.5);
    auto second = Microphone::Start("", false, 2, 8000);
    Advance(0.25);
    // 0.25 s counted from the second Start is 2000 samples; a position carried over from the first
    // would be 6000.
    EXPECT_EQ(Microphone::GetPosition(""), 2000u);
    EXPECT_FLOAT_EQ(second->Samples()[1], 1.0f / 100000);
}

TEST_F(MicrophoneTest, ANewSoundTakesOverWhereTheRecordingIs) {
    auto clip = Microphone::Start("", false, 2, 8000);
    Advance(0.5);
    mic->Hear(std::vector<float>(8000, -0.5f), 8000);
    Advance(0.5);
    EXPECT_EQ(Microphone::GetPosition(""), 8000u);
    EXPECT_FLOAT_EQ(clip->Samples()[3999], 3999.0f / 100000) << "heard before the change";
    // The ramp is never negative, so -0.5 can only come from the new sound.
    EXPECT_FLOAT_EQ(clip->Samples()[4000], -0.5f);
}

TEST_F(MicrophoneTest, AfterTheSoundThereIsSilence) {
    mic->Hear({0.25f, 0.25f}, 8000);
    auto clip = Microphone::Start("", false, 1, 8000);
    Advance(0.1);
    EXPECT_EQ(Microphone::GetPosition(""), 800u);
    EXPECT_FLOAT_EQ(clip->Samples()[1], 0.25f);
    EXPECT_FLOAT_EQ(clip->Samples()[2], 0.0f);
}

TEST_F(MicrophoneTest, NoSuchDeviceRecordsNothing) {
    EXPECT_EQ(Microphone::Start("elsewhere", false, 1, 8000), nullptr);
    EXPECT_EQ(Microphone::GetPosition("elsewhere"), 0u);
    Microphone::Clear();
    EXPECT_TRUE(Microphone::Devices().empty());
    EXPECT_EQ(Microphone::Start("", false, 1, 8000), nullptr);
}

}  // namespace
}  // namespace engine::audio
