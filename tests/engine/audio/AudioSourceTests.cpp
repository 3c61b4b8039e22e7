/*
 * Checks the playback state of a source: playing or not, position and current loudness. Nothing is
 * mixed or sent to a device here; position follows the engine clock, so the tests call Play and
 * then move time in frames. The fixture's clip is silent in its first half and loud in its second,
 * which lets loudness confirm the position. The last test covers the list of live sources.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/Time.h"
#include "tests/engine/audio/WavBytes.h"

namespace engine::audio {
namespace {

using test::Join;
using test::Silence;
using test::Sine;

// The engine clock is shared by the whole process, so it is reset both before and after each test.
class AudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Time::BeginFrame(3.0);  // not at 0: times are measured from Play, not the scene
    }
    void TearDown() override { engine::Time::Reset(); }

    // Moves the engine clock only; at the default step, 6 frames are 0.1 s and 18 are 0.3 s.
    static void Frames(int count, double each = 1.0 / 60) {
        for (int i = 0; i < count; ++i) engine::Time::BeginFrame(each);
    }

    // 0.2 s silent, then 0.2 s loud: 0.4 s in all.
    std::shared_ptr<const AudioClip> clip =
        AudioClip::FromSamples(Join(Silence(0.2, 8000, 1), Sine(0.2, 8000, 1, 0.5)), 1, 8000);
};

TEST_F(AudioSourceTest, TimeAndLoudnessFollowEngineTimeUntilTheClipEnds) {
    AudioSource source("Voice");
    source.SetClip(clip);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_DOUBLE_EQ(source.Time(), 0.0);

    Frames(6);  // 0.1 s: in the silent half
    EXPECT_NEAR(source.Time(), 0.1, 1e-9);
    EXPECT_EQ(source.CurrentLoudness(), 0.0f);
    Frames(12);  // 0.3 s: in the loud half
    EXPECT_NEAR(source.Time(), 0.3, 1e-9);
    EXPECT_GT(source.CurrentLoudness(), 0.9f);
    // 25 frames in all, about 0.417 s. The source ends by the clock alone, without a call to Stop.
    Frames(7);  // past 0.4 s: over
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.CurrentLoudness(), 0.0f);
    EXPECT_LE(source.Time(), clip->Length());
}

// The restart is made in the loud half, so a loudness of 0 afterwards proves that the position
// went back to the silent start.
TEST_F(AudioSourceTest, PlayRestartsAPlayingClip) {
    AudioSource source;
    source.SetClip(clip);
    source.Play();
    Frames(18);
    ASSERT_GT(source.CurrentLoudness(), 0.9f);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_DOUBLE_EQ(source.Time(), 0.0);
    EXPECT_EQ(source.CurrentLoudness(), 0.0f);
}

// Each way of ending must leave the source stopped at position 0; just Stop keeps the clip, so a
// later Play could start it again.
TEST_F(AudioSourceTest, StopAndClearingTheClipEndPlayback) {
    struct Case {
        const char* what;
        void (*end)(AudioSource&, const std::shared_ptr<const AudioClip>& other);
        bool keepsClip;
    };
    // Loud from start to end, so if playback ran on into the new clip, the loudness check would
    // catch it.
    const auto other = AudioClip::FromSamples(Sine(1.0, 8000, 1, 0.5), 1, 8000);
    const Case cases[] = {
        {"Stop", [](AudioSource& s, const auto&) { s.Stop(); }, true},
        {"SetClip(nullptr)", [](AudioSource& s, const auto&) { s.SetClip(nullptr); }, false},
        {"SetClip(another)", [](AudioSource& s, const auto& o) { s.SetClip(o); }, false},
    };
    for (const auto& c : cases) {
        AudioSource source;
        source.SetClip(clip);
        source.Play();
        Frames(18);
        c.end(source, other);
        EXPECT_FALSE(source.IsPlaying()) << c.what;
        EXPECT_EQ(source.Time(), 0.0) << c.what;
        EXPECT_EQ(source.CurrentLoudness(), 0.0f) << c.what;
        // True for Stop alone: the other two have replaced the clip, one of them with null.
        EXPECT_EQ(source.Clip() == clip, c.keepsClip) << c.what;
    }
}

// Assigning the clip already set must not count as a change, otherwise the line would break off at
// 0.3 s.
TEST_F(AudioSourceTest, SettingTheSameClipKeepsPlaying) {
    AudioSource source;
    source.SetClip(clip);
    source.Play();
    Frames(18);
    source.SetClip(clip);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.3, 1e-9);
}

TEST_F(AudioSourceTest, PlayWithoutAClipDoesNothing) {
    AudioSource source;
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0.0);
    EXPECT_EQ(source.CurrentLoudness(), 0.0f);
}

// Elapsed time is now minus start, here 0 - 3 = -3 s, and has to be kept within 0 and the clip's
// length.
TEST_F(AudioSourceTest, AFreshSceneClockDoesNotRunTimeBackwards) {
    AudioSource source;
    source.SetClip(clip);
    source.Play();
    engine::Time::Reset();  // started at 3 s, now the clock reads 0
    EXPECT_GE(source.Time(), 0.0);
    EXPECT_LE(source.Time(), clip->Length());
}

TEST_F(AudioSourceTest, EverySourceIsKnownWhileItLives) {
    // The list belongs to the process, so the test compares with the count found at the start
    // instead of expecting 0.
    const auto before = AudioSource::All().size();
    {
        AudioSource a, b;
        const auto& all = AudioSource::All();
        EXPECT_EQ(all.size(), before + 2);
        EXPECT_NE(std::find(all.begin(), all.end(), &a), all.end());
        EXPECT_NE(std::find(all.begin(), all.end(), &b), all.end());
    }
    EXPECT_EQ(AudioSource::All().size(), before);
}

}  // namespace
}  // namespace engine::audio
