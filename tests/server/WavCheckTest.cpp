/*
 * Tests the two ways of looking at WAV bytes: Problem judges whether a recording is acceptable and
 * gives a reason if not, while Read only reports the header's figures, even for formats Problem
 * refuses. Inputs are generated and then cut or patched at fixed offsets of the 44-byte header.
 */
#include <gtest/gtest.h>

#include "server/WavCheck.h"
#include "tests/src/net/NetTestSupport.h"

namespace {

using KeltoProject::DevServer::WavCheck;
using KeltoProject::NetTesting::MakeWav;

TEST(WavCheck, AcceptsOnly8kMono16BitUpTo15Seconds) {
    const std::string good = MakeWav(8000, 1, 16, 2);
    std::string odd = good;
    // The size is stored low byte first at offsets 40 to 43: 32000 is 0x7D00, so its low byte goes
    // from 0 to 1.
    odd[40] = 1;  // data size 1 more than a whole sample count: half a sample
    const struct {
        const char* what;
        std::string bytes;
        bool ok;
    } cases[] = {
        {"two seconds", good, true},
        {"exactly 15 s", MakeWav(8000, 1, 16, 15), true},
        {"over 15 s", MakeWav(8000, 1, 16, 15.01), false},
        {"16 kHz", MakeWav(16000, 1, 16, 1), false},
        {"stereo", MakeWav(8000, 2, 16, 1), false},
        {"8-bit", MakeWav(8000, 1, 8, 1), false},
        {"truncated data", good.substr(0, good.size() - 10), false},
        {"header only", good.substr(0, 20), false},
        {"not RIFF", "RIFX" + good.substr(4), false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        // An empty optional means the recording is accepted.
        const auto problem = WavCheck::Problem(c.bytes);
        EXPECT_EQ(!problem.has_value(), c.ok) << c.what << ": " << problem.value_or("accepted");
    }
    EXPECT_TRUE(WavCheck::Problem(odd).has_value());
}

TEST(WavCheck, ReadReportsWhatTheHeaderClaims) {
    const std::string wav = MakeWav(16000, 2, 8, 0.1);
    const auto whole = WavCheck::Read(wav);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->tag, 1);
    EXPECT_EQ(whole->channels, 2);
    EXPECT_EQ(whole->sampleRate, 16000u);
    EXPECT_EQ(whole->bitsPerSample, 8);
    EXPECT_EQ(whole->riffSize, wav.size() - 8);
    // 16000 samples a second, 2 channels, 1 byte each, for 0.1 s.
    EXPECT_EQ(whole->dataBytes, 3200u);

    // A streamed file's data chunk claims more than it holds: the claim is what is reported.
    std::string streamed = wav.substr(0, 100);
    streamed.replace(40, 4, "\xff\xff\xff\x7f");
    const auto cut = WavCheck::Read(streamed);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->dataBytes, 0x7fffffffu);
    EXPECT_EQ(cut->sampleRate, 16000u);

    // Cut just before the data chunk: 12 bytes of RIFF header and 24 of format remain, enough to
    // read with a data size of 0.
    const auto noData = WavCheck::Read(wav.substr(0, 36));
    ASSERT_TRUE(noData);
    EXPECT_EQ(noData->channels, 2);
    EXPECT_EQ(noData->dataBytes, 0u);

    EXPECT_FALSE(WavCheck::Read("RIFX" + wav.substr(4)));
    // One byte short of the 12-byte RIFF header.
    EXPECT_FALSE(WavCheck::Read(wav.substr(0, 11)));
}

}  // namespace
