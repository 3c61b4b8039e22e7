#include "engine/puppet/VoiceMouth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "tests/engine/audio/SpokenClips.h"

namespace engine::puppet {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int Q = VoiceMouth::kQuiet, C = VoiceMouth::kClosed, H = VoiceMouth::kHalfOpen,
              A = VoiceMouth::kShapeA, O = VoiceMouth::kShapeO, I = VoiceMouth::kShapeIE;

// A frame of a playing line: loudness and high band share.
VoiceSound Say(float level, float highShare = 0.06f) {
    return {true, level, highShare};
}
constexpr VoiceSound kNoLine{};

std::vector<int> Shapes(const std::vector<VoiceSound>& sounds) {
    VoiceMouth mouth;
    std::vector<int> out;
    for (const auto& sound : sounds) {
        mouth.Update(sound, kFrame);
        out.push_back(mouth.Shape());
    }
    return out;
}

template <typename T>
std::vector<T> Repeat(std::initializer_list<std::pair<T, int>> runs) {
    std::vector<T> out;
    for (const auto& [value, count] : runs) out.insert(out.end(), size_t(count), value);
    return out;
}

TEST(VoiceMouth, LoudnessAndBandPickTheShape) {
    struct Case {
        const char* what;
        std::vector<VoiceSound> sounds;
        std::vector<int> shapes;
    };
    const Case cases[] = {
        {"no line leaves the mouth to the animation", {kNoLine, {false, 0.8f, 0.06f}}, {Q, Q}},
        {"pauses in a line close the mouth", {Say(0), Say(0.03f), Say(0.07f)}, {C, C, C}},
        {"a soft syllable half opens at once", {Say(0.3f)}, {H}},
        {"a loud dark vowel is o", {Say(0.8f, 0.01f)}, {O}},
        {"a loud vowel in the middle is a", {Say(0.8f, 0.06f)}, {A}},
        {"a loud bright vowel is i/e", {Say(0.8f, 0.7f)}, {I}},
        // Between the thresholds the mouth stays open: no flicker on a level hovering at one.
        {"hysteresis around opening", {Say(0.2f), Say(0.07f), Say(0.06f), Say(0.07f)},
         {H, H, H, H}},
        // A change waits until the shape has shown about three frames.
        {"a short dip is held", {Say(0.8f), Say(0.1f), Say(0.1f), Say(0.1f), Say(0.1f)},
         {A, A, A, H, H}},
        {"closing at a pause", {Say(0.2f), Say(0), Say(0), Say(0), Say(0)}, {H, H, H, C, C}},
        {"the line's end lets go at once", {Say(0.8f), kNoLine}, {A, Q}},
        // A long vowel: after a syllable's length the mouth eases for a few frames and back.
        {"no shape holds a long vowel", Repeat<VoiceSound>({{Say(0.9f), 30}}),
         Repeat<int>({{A, 9}, {H, 3}, {A, 9}, {H, 3}, {A, 6}})},
        {"nor a long soft one", Repeat<VoiceSound>({{Say(0.3f, 0.7f), 20}}),
         Repeat<int>({{H, 9}, {I, 3}, {H, 8}})},
    };
    for (const auto& c : cases) EXPECT_EQ(Shapes(c.sounds), c.shapes) << c.what;
}

// What the mouth did over one clip played at 60 frames a second.
struct Reading {
    double longestLoudHold = 0;  // seconds one shape showed while the voice stayed loud
    double longestLoudHoldAt = 0;
    int openInSilence = 0;       // frames of a pause with the mouth not closed
    double openInSilenceAt = 0;
    std::set<int> shapes;        // every shape shown while she spoke
};

Reading Read(const audio::AudioClip& clip) {
    constexpr float kLoud = 0.3f, kSilent = 0.02f;
    VoiceMouth mouth;
    Reading r;
    int shape = VoiceMouth::kQuiet;
    double since = 0;
    int silentFrames = 0;
    for (int frame = 0; frame * kFrame < clip.Length(); ++frame) {
        const double t = frame * kFrame;
        const float level = clip.LoudnessAt(t);
        mouth.Update({true, level, clip.HighShareAt(t)}, kFrame);
        if (mouth.Shape() != shape) {
            shape = mouth.Shape();
            since = t;
        }
        r.shapes.insert(shape);
        if (level >= kLoud && t - since + kFrame > r.longestLoudHold) {
            r.longestLoudHold = t - since + kFrame;
            r.longestLoudHoldAt = t;
        }
        silentFrames = level < kSilent ? silentFrames + 1 : 0;
        // Past the first frames of a pause (the mouth may take a moment to shut).
        if (silentFrames > 6 && shape != VoiceMouth::kClosed) {
            if (r.openInSilence++ == 0) r.openInSilenceAt = t;
        }
    }
    return r;
}

TEST(VoiceMouth, ShippedLinesMoveTheMouthLikeSpeech) {
    const size_t clips = audio::test::ForEachSpokenClip([](const auto& file, const auto& clip) {
        const Reading r = Read(clip);
        const std::string name = file.filename().string();
        EXPECT_LE(r.longestLoudHold, 0.15 + 1e-6)
            << name << ": one shape held through loud speech until " << r.longestLoudHoldAt << " s";
        EXPECT_EQ(r.openInSilence, 0) << name << ": open in a pause at " << r.openInSilenceAt << " s";
        if (clip.Length() > 1.0) {
            EXPECT_GT(r.shapes.size(), 2u) << name;
        }
    });
    if (clips == 0) GTEST_SKIP() << "no voice clips (espeak-ng missing?)";
}

}  // namespace
}  // namespace engine::puppet
