/*
 * Checks how AudioClip turns WAV bytes or raw samples into frames, and what it reports about
 * loudness and pitch over time. The parsing tests set fields on a WavBytes builder, pass its bytes
 * to ParseWav and compare the result with a ramp whose value at a given frame and channel can be
 * computed again. The loudness tests skip the file format: they join sines and silence into a
 * known timeline, hand it to FromSamples and probe times inside each stretch. The last test runs
 * over generated voice clips and is skipped when there are none.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/base/Files.h"
#include "engine/base/Resources.h"
#include "tests/engine/audio/SpokenClips.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/support/TestSupport.h"

namespace engine::audio {
namespace {

using test::Join;
using test::Silence;
using test::Sine;
using test::WavBytes;

// A ramp that tells frames and channels apart.
int16_t RampValue(size_t frame, int channel) {
    // Adjacent frames differ by 8 and the two channels by 1, so a shifted frame or swapped
    // channels shows up as a wrong value: frame 2, channel 1 gives 17. The modulo keeps values
    // within int16_t; it first wraps at frame 3750, which the 4410-frame case passes.
    return int16_t((frame * 8 + size_t(channel)) % 30000);
}

// Samples are interleaved by frame, as in WAV data: two stereo frames give 0, 1, 8, 9.
std::vector<int16_t> Ramp(size_t frames, int channels) {
    std::vector<int16_t> out;
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) out.push_back(RampValue(i, c));
    }
    return out;
}

TEST(AudioClipParse, ReadsPcmOfCommonShapes) {
    struct Case {
        const char* what;
        int channels;
        int rate;
        size_t frames;
        std::string before;   // chunks ahead of fmt
        std::string between;  // chunks between fmt and data
        bool extensible;
    };
    // The chunk bodies "abc" and "x" have odd lengths on purpose. RIFF pads such chunks to an even
    // size without counting the pad byte, so a parser that advances by the stated size alone would
    // look for the next chunk one byte too early.
    const Case cases[] = {
        {"mono 8 kHz", 1, 8000, 800, "", "", false},
        {"stereo 22.05 kHz", 2, 22050, 2205, "", "", false},
        {"mono 44.1 kHz", 1, 44100, 4410, "", "", false},
        {"stereo 48 kHz", 2, 48000, 480, "", "", false},
        {"odd LIST chunk first, padded", 1, 16000, 100, WavBytes::Chunk("LIST", "abc"), "", false},
        {"fact and odd junk before data", 2, 44100, 10, "",
         WavBytes::Chunk("fact", "1234") + WavBytes::Chunk("junk", "x"), false},
        {"extensible PCM", 2, 44100, 300, "", "", true},
        {"no samples at all", 1, 8000, 0, "", "", false},
    };
    for (const auto& c : cases) {
        WavBytes wav;
        wav.channels = c.channels;
        wav.rate = c.rate;
        wav.samples = Ramp(c.frames, c.channels);
        wav.chunksBeforeFmt = c.before;
        wav.chunksBeforeData = c.between;
        wav.extensible = c.extensible;
        const auto clip = AudioClip::ParseWav(wav.Bytes(), c.what);
        ASSERT_TRUE(clip) << c.what;
        EXPECT_EQ(clip->Channels(), c.channels) << c.what;
        EXPECT_EQ(clip->SampleRate(), c.rate) << c.what;
        EXPECT_EQ(clip->Frames(), c.frames) << c.what;
        EXPECT_DOUBLE_EQ(clip->Length(), double(c.frames) / c.rate) << c.what;
        // An empty clip is valid and has length 0, but frames - 1 would wrap around to a huge
        // index below.
        if (c.frames == 0) continue;
        // The last frame is checked because a wrong data offset or frame size shows there. For 480
        // stereo frames it is frame 479, with 3832 on the left and 3833 on the right, each divided
        // by 32768.
        const size_t last = c.frames - 1;
        EXPECT_FLOAT_EQ(clip->Sample(last, 0), RampValue(last, 0) / 32768.0f) << c.what;
        EXPECT_FLOAT_EQ(clip->Sample(last, c.channels - 1),
                        RampValue(last, c.channels - 1) / 32768.0f)
            << c.what;
        EXPECT_EQ(clip->Sample(c.frames, 0), 0.0f) << c.what;  // past the end
    }
}

// Dividing by 32768 makes the scale lopsided: the lowest sample becomes exactly -1, the highest
// stays just under 1. Reading the fourth value as frame 3 relies on the builder being mono by
// default.
TEST(AudioClipParse, NegativeSamplesKeepTheirSign) {
    WavBytes wav;
    wav.samples = {-32768, -1, 0, 32767};
    const auto clip = AudioClip::ParseWav(wav.Bytes(), "signs");
    EXPECT_FLOAT_EQ(clip->Sample(0, 0), -1.0f);
    EXPECT_FLOAT_EQ(clip->Sample(1, 0), -1.0f / 32768);
    EXPECT_FLOAT_EQ(clip->Sample(3, 0), 32767.0f / 32768);
}

// The frame count has to come from the bytes present, not just from the size the header claims.
// Cutting at 44 + 240 + 3 leaves 243 data bytes, which is 60 whole stereo frames and 3 bytes to
// drop.
TEST(AudioClipParse, CutOffDataKeepsTheWholeFramesThatArrived) {
    struct Case {
        const char* what;
        int64_t declared;  // bytes the data chunk claims
        size_t cutTo;      // bytes of the whole file
        size_t frames;
    };
    // 44 header bytes, then stereo frames of 4 bytes; 100 frames written.
    const Case cases[] = {
        {"declares more than written", 4000, std::string::npos, 100},
        {"streamed, size left huge", 0x7FFFFFFF, std::string::npos, 100},
        {"cut inside a frame", 400, 44 + 4 * 60 + 3, 60},
        {"cut right after the data header", 400, 44, 0},
    };
    for (const auto& c : cases) {
        WavBytes wav;
        wav.channels = 2;
        wav.samples = Ramp(100, 2);
        wav.declaredDataBytes = c.declared;
        wav.cutTo = c.cutTo;
        const auto clip = AudioClip::ParseWav(wav.Bytes(), c.what);
        EXPECT_EQ(clip->Frames(), c.frames) << c.what;
        // The right channel of the last kept frame proves that the frame arrived whole; with 60
        // frames that is frame 59, value 473. The guard keeps frames - 1 from wrapping.
        if (c.frames > 0) {
            EXPECT_FLOAT_EQ(clip->Sample(c.frames - 1, 1), RampValue(c.frames - 1, 1) / 32768.0f)
                << c.what;
        }
    }
}

TEST(AudioClipParse, RefusesWhatItCannotPlayAndSaysWhy) {
    // Starts from a WAV that parses and applies a single change, so a refusal can be put down to
    // that change.
    auto with = [](auto change) {
        WavBytes wav;
        wav.samples = Ramp(50, 1);
        change(wav);
        return wav.Bytes();
    };
    const std::string good = with([](WavBytes&) {});
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // The cuts follow the layout: 12 bytes of RIFF header, 8 of chunk header, 16 of fmt body.
    // Keeping 12 + 8 + 10 leaves the fmt body 6 bytes short, while 12 + 8 + 16 ends just before
    // the data chunk.
    const Case cases[] = {
        {"empty", "", "not a WAV file"},
        {"too short", "RIFF\x04\0\0\0", "not a WAV file"},
        {"big-endian RIFX", "RIFX" + good.substr(4), "not a WAV file"},
        {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12), "not a WAV file"},
        {"header only", good.substr(0, 12), "no fmt chunk"},
        {"fmt cut short", good.substr(0, 12 + 8 + 10), "fmt chunk is truncated"},
        {"no data chunk", good.substr(0, 12 + 8 + 16), "no data chunk"},
        {"float samples", with([](WavBytes& w) { w.formatTag = 3; }), "not PCM"},
        {"extensible float", with([](WavBytes& w) {
             // An extensible header carries its real format in the sub-format field, so the parser
             // has to look past the outer tag: PCM is accepted in the first test, float is refused
             // here.
             w.formatTag = 3;
             w.extensible = true;
         }),
         "not PCM"},
        {"8-bit", with([](WavBytes& w) { w.bits = 8; }), "only 16-bit"},
        {"24-bit", with([](WavBytes& w) { w.bits = 24; }), "only 16-bit"},
        {"six channels", with([](WavBytes& w) { w.channels = 6; }), "only mono or stereo"},
        {"no channels", with([](WavBytes& w) { w.channels = 0; }), "only mono or stereo"},
        {"rate 0", with([](WavBytes& w) { w.rate = 0; }), "out of range"},
        {"rate 1 GHz", with([](WavBytes& w) { w.rate = 1000000000; }), "out of range"},
    };
    for (const auto& c : cases) {
        // The exception is caught by hand because its text matters too: it must name the source
        // and give the reason. ADD_FAILURE does not stop the loop, so the remaining cases still
        // run.
        try {
            AudioClip::ParseWav(c.bytes, "clip.wav");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("clip.wav"), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << c.what << ": " << message;
        }
    }
}

TEST(AudioClipLoad, ReadsAFileAndNamesAMissingOne) {
    kelto::testing::TempDir dir;
    WavBytes wav;
    wav.rate = 8000;
    wav.samples = Ramp(80, 1);
    WriteFileAtomically(dir.Path() / "line.wav", wav.Bytes());
    const auto clip = AudioClip::LoadWav(dir.Path() / "line.wav");
    EXPECT_EQ(clip->Frames(), 80u);
    // 80 frames at 8000 Hz last 0.01 s.
    EXPECT_DOUBLE_EQ(clip->Length(), 0.01);

    const auto missing = dir.Path() / "missing.wav";
    try {
        AudioClip::LoadWav(missing);
        ADD_FAILURE() << "a missing file loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
    }
}

TEST(AudioClipSamples, BadShapesAreRefusedAHalfFrameIsDropped) {
    struct Case {
        int channels;
        int rate;
    };
    // Each case breaks either the channel count or the rate. Four samples divide evenly into one
    // or two channels, so a leftover sample cannot be what causes the throw.
    for (const Case c : {Case{0, 8000}, Case{3, 8000}, Case{-1, 8000}, Case{1, 0}, Case{2, -5}}) {
        EXPECT_THROW(AudioClip::FromSamples({1, 2, 3, 4}, c.channels, c.rate),
                     std::invalid_argument)
            << c.channels << " channels at " << c.rate;
    }
    // The same three stereo samples are treated differently: the constructor demands whole frames
    // and throws, while FromSamples drops the odd sample and keeps one frame.
    EXPECT_THROW(AudioClip({1, 2, 3}, 2, 8000), std::invalid_argument);
    const auto clip = AudioClip::FromSamples({1, 2, 3}, 2, 8000);
    EXPECT_EQ(clip->Frames(), 1u);
}

// 0.3 s of silence, 0.3 s of a loud sine, 0.3 s of a hum far under speech.
std::shared_ptr<const AudioClip> Burst(int rate, int channels) {
    // An amplitude of 0.5 is about -9 dBFS RMS and 0.002 about -57 dBFS, so the two sines fall
    // well to either side of speech level.
    auto samples = Join(Join(Silence(0.3, rate, channels), Sine(0.3, rate, channels, 0.5)),
                        Sine(0.3, rate, channels, 0.002));
    return AudioClip::FromSamples(std::move(samples), channels, rate);
}

TEST(AudioClipLoudness, SineBurstIsLoudSilenceAndHumAreNot) {
    struct Case {
        int rate;
        int channels;
    };
    for (const Case c : {Case{8000, 1}, Case{22050, 1}, Case{44100, 2}, Case{48000, 2}}) {
        const auto clip = Burst(c.rate, c.channels);
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels");
        // The probes keep 0.02 s away from the changes at 0.3 s and 0.6 s, where a window could
        // hold a bit of both sounds. The hum must read as exactly 0, not merely as quiet.
        for (double t = 0.0; t < 0.28; t += 0.02) EXPECT_EQ(clip->LoudnessAt(t), 0.0f) << t;
        for (double t = 0.32; t < 0.58; t += 0.02) EXPECT_GT(clip->LoudnessAt(t), 0.95f) << t;
        for (double t = 0.62; t < 0.88; t += 0.02) EXPECT_EQ(clip->LoudnessAt(t), 0.0f) << t;
    }
}

TEST(AudioClipLoudness, MidLevelsLandInBetweenInOrder) {
    // -22 dBFS and -32 dBFS RMS: a soft syllable and a softer one.
    const double loudRms = std::pow(10.0, -22.0 / 20), softRms = std::pow(10.0, -32.0 / 20);
    // A sine's peak is its RMS times the square root of 2, so these amplitudes are about 0.112 and
    // 0.036.
    const auto samples = Join(Sine(0.2, 44100, 1, loudRms * std::sqrt(2.0)),
                              Sine(0.2, 44100, 1, softRms * std::sqrt(2.0)));
    const auto clip = AudioClip::FromSamples(samples, 1, 44100);
    // Both probes sit in the middle of their 0.2 s tone. The limits below put soft above 0.2 and
    // loud between 0.35 and 0.9, so neither end of the scale is reached.
    const float loud = clip->LoudnessAt(0.1), soft = clip->LoudnessAt(0.3);
    EXPECT_GT(loud, soft + 0.15f);
    EXPECT_GT(soft, 0.2f);
    EXPECT_LT(loud, 0.9f);
}

TEST(AudioClipLoudness, OutsideTheClipIsSilent) {
    const auto clip = Burst(8000, 1);
    // The clip lasts 0.9 s, so 0.9 itself already counts as outside. NaN and infinity have to be
    // caught before the time is converted to an index, since that conversion is undefined in C++.
    for (double t : {-0.01, -1e9, 0.9, 5.0, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(clip->LoudnessAt(t), 0.0f) << t;
    }
}

TEST(AudioClipLoudness, HighShareSplitsLowFromHighTones) {
    // The split sits at about 1.5 kHz, at any rate and channel count; a quiet tone counts the
    // same as a loud one, and silence has no share.
    struct Case {
        int rate;
        int channels;
    };
    // 8000 Hz, used in the burst test, cannot serve here: it carries tones up to 4000 Hz, below
    // the 5000 Hz one.
    for (const Case c : {Case{16000, 1}, Case{22050, 1}, Case{44100, 2}, Case{48000, 1}}) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels");
        auto samples = Join(Sine(0.2, c.rate, c.channels, 0.5, 300),
                            Sine(0.2, c.rate, c.channels, 0.02, 300));
        // The finished timeline is loud 300 Hz to 0.2 s, quiet 300 Hz to 0.4 s, 5000 Hz to 0.6 s
        // and silence to 0.8 s.
        samples = Join(Join(samples, Sine(0.2, c.rate, c.channels, 0.5, 5000)),
                       Silence(0.2, c.rate, c.channels));
        const auto clip = AudioClip::FromSamples(std::move(samples), c.channels, c.rate);
        // Past the first window of each tone: the filter needs a moment to settle.
        for (double t : {0.05, 0.15, 0.25, 0.35}) EXPECT_LT(clip->HighShareAt(t), 0.1f) << t;
        for (double t : {0.45, 0.55}) EXPECT_GT(clip->HighShareAt(t), 0.8f) << t;
        EXPECT_EQ(clip->HighShareAt(0.7), 0.0f);
        EXPECT_EQ(clip->HighShareAt(0.9), 0.0f);  // past the end
    }
}

TEST(AudioClipLoudness, GeneratedVoiceLinesPeakNearOne) {
    // The clips the build spoke: whatever the table says, a spoken line must move her mouth.
    const size_t clips = test::ForEachSpokenClip([](const auto& file, const AudioClip& clip) {
        float peak = 0;
        size_t quiet = 0, windows = 0;
        // Steps one loudness window at a time. A line passes if it gets loud somewhere and also
        // drops below 0.1 at least once; a steady level would fail one of the two checks.
        for (double t = 0; t < clip.Length(); t += AudioClip::LoudnessWindow, ++windows) {
            peak = std::max(peak, clip.LoudnessAt(t));
            if (clip.LoudnessAt(t) < 0.1f) ++quiet;
        }
        EXPECT_GT(peak, 0.9f) << file;
        EXPECT_GT(quiet, 0u) << file << ": no pause reads as silence";
    });
    // Without clips the callback never ran, so the test reports a skip instead of a pass that
    // checked nothing.
    if (clips == 0) GTEST_SKIP() << "no voice clips (espeak-ng missing?)";
}

}  // namespace
}  // namespace engine::audio
