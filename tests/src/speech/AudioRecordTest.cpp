/*
 * Checks the recorder from two sides: the WAV bytes it builds from samples, and the samples it
 * hands out while a recording runs. The small readers at the top take the bytes apart again,
 * independently of the code that wrote them. The fixture installs a virtual microphone and steps
 * engine time by hand, so the number of samples heard follows exactly from the frames stepped.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "engine/audio/Microphone.h"
#include "engine/audio/VirtualMicrophone.h"
#include "engine/base/Time.h"
#include "src/speech/AudioRecord.h"

namespace KeltoProject::Commons {
namespace {

using engine::Time;
using engine::audio::Microphone;
using engine::audio::VirtualMicrophone;

// Reads little-endian, as WAV stores its numbers. Each byte is widened before the shift, so a high
// top byte cannot overflow a signed int. There is no bounds check: the tests assert the size
// first.
uint32_t U32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}
uint16_t U16(const Bytes& b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}
// Samples follow the 44-byte header at two bytes each, so sample 3 starts at byte 50.
int16_t Sample(const Bytes& b, size_t i) {
    return int16_t(U16(b, 44 + 2 * i));
}
std::string Tag(const Bytes& b, size_t at) {
    return std::string(b.begin() + long(at), b.begin() + long(at) + 4);
}

TEST(AudioRecordWav, OneSecondHasTheHeaderOfAnEightKilohertzMonoFile) {
    const AudioRecord record;
    const Bytes wav = record.SaveToBytes(std::vector<float>(8000, 0.0f));
    ASSERT_EQ(wav.size(), 16044u);
    EXPECT_EQ(Tag(wav, 0), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 16044 - 8.
    EXPECT_EQ(U32(wav, 4), 16036u);
    EXPECT_EQ(Tag(wav, 8), "WAVE");
    EXPECT_EQ(Tag(wav, 12), "fmt ");
    EXPECT_EQ(U32(wav, 16), 16u);
    EXPECT_EQ(U16(wav, 20), 1u);
    EXPECT_EQ(U16(wav, 22), 1u);
    EXPECT_EQ(U32(wav, 24), 8000u);
    // Bytes per second: 8000 samples of 2 bytes in one channel.
    EXPECT_EQ(U32(wav, 28), 16000u);
    EXPECT_EQ(U16(wav, 32), 2u);
    EXPECT_EQ(U16(wav, 34), 16u);
    EXPECT_EQ(Tag(wav, 36), "data");
    EXPECT_EQ(U32(wav, 40), 16000u);
}

TEST(AudioRecordWav, SamplesAreScaledBy32767TowardZero) {
    const std::vector<float> in{1.0f, -1.0f, 0.49999f, -0.49999f, 0.0f, 1.5f, -7.0f};
    const Bytes wav = AudioRecord().SaveToBytes(in);
    ASSERT_EQ(wav.size(), 44 + 2 * in.size());
    // -0.49999 scales to about -16383.17 and is cut to -16383, where rounding down would give
    // -16384. Input beyond ±1 is clamped before scaling, so even -7 ends at -32767, not -32768.
    const int16_t expected[] = {32767, -32767, 16383, -16383, 0, 32767, -32767};
    for (size_t i = 0; i < in.size(); ++i) EXPECT_EQ(Sample(wav, i), expected[i]) << in[i];
}

TEST(AudioRecordWav, NoSamplesIsAHeaderAlone) {
    const Bytes wav = AudioRecord().SaveToBytes({});
    ASSERT_EQ(wav.size(), 44u);
    EXPECT_EQ(U32(wav, 4), 36u);
    EXPECT_EQ(U32(wav, 40), 0u);
}

// A recorder on a virtual microphone that hears sample i as i / 10000, on engine time.
class AudioRecordTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        Microphone::Clear();
        auto mic = std::make_unique<VirtualMicrophone>();
        // Twenty seconds of sound, longer than the longest recording started below, so the source
        // does not run out first.
        std::vector<float> ramp(8000 * 20);
        for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i) / 10000;
        mic->Hear(std::move(ramp), 8000);
        Microphone::Install(std::move(mic));
    }
    void TearDown() override {
        Microphone::Clear();
        Time::Reset();
    }
    // Engine time that lands on whole samples: 1/80 s is 100 of them.
    static void Samples(int hundreds) {
        for (int i = 0; i < hundreds; ++i) Time::BeginFrame(1.0 / 80);
    }

    AudioRecord record;
};

TEST_F(AudioRecordTest, PassDataIsTheLatestTenthOfASecondOnceThereIsOne) {
    record.Start(15, false);
    EXPECT_TRUE(record.GetNowData().empty());
    EXPECT_TRUE(record.GetPassData(0.1f).empty());
    Samples(3);
    auto early = record.GetPassData(0.1f);
    ASSERT_EQ(early.size(), 300u) << "only what was recorded so far";
    EXPECT_FLOAT_EQ(early.front(), 0.0f);
    Samples(5);
    EXPECT_EQ(record.GetPassData(0.1f).size(), 800u);
    Samples(4);
    auto late = record.GetPassData(0.1f);
    ASSERT_EQ(late.size(), 800u);
    // Twelve steps make 1200 samples, and the latest 800 of them are numbers 400 to 1199.
    EXPECT_FLOAT_EQ(late.front(), 400.0f / 10000);
    EXPECT_FLOAT_EQ(late.back(), 1199.0f / 10000);
    EXPECT_TRUE(record.GetPassData(0.0f).empty());
}

TEST_F(AudioRecordTest, NowDataIsEverythingSinceTheStartAndStopEndsIt) {
    record.Start(15, false);
    Samples(12);
    const auto all = record.GetNowData();
    ASSERT_EQ(all.size(), 1200u);
    EXPECT_FLOAT_EQ(all[1199], 1199.0f / 10000);
    const auto clip = record.Stop();
    ASSERT_TRUE(clip);
    // The clip has the full length asked for, not the 1200 samples heard. What was recorded must
    // be fetched with GetNowData before Stop, because afterwards it is empty.
    EXPECT_EQ(clip->Length(), 15u * 8000);
    EXPECT_TRUE(record.GetNowData().empty());
    EXPECT_EQ(record.SaveToBytes(all).size(), 44u + 2400);
}

TEST_F(AudioRecordTest, AFullRecordingStillHandsOutItsSamples) {
    record.Start(1, false);
    // 1.5 seconds, or 12000 samples, against a clip of one second: the count stays at 8000 instead
    // of wrapping round.
    Samples(120);
    EXPECT_EQ(record.GetNowData().size(), 8000u);
    EXPECT_EQ(record.GetPassData(0.1f).size(), 800u);
}

TEST(AudioRecordWithoutMicrophone, GivesNothingRatherThanFailing) {
    Microphone::Clear();
    AudioRecord record;
    record.Start(15, false);
    EXPECT_FALSE(record.clip);
    EXPECT_TRUE(record.GetNowData().empty());
    EXPECT_TRUE(record.GetPassData(0.1f).empty());
    EXPECT_FALSE(record.Stop());
}

}  // namespace
}  // namespace KeltoProject::Commons
