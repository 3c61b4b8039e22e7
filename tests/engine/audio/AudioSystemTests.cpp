/*
 * Runs audio from playing sources through mixer gain, resampling and channel mapping to an output,
 * and checks what arrives there. Most tests drive a virtual backend that takes as many frames as
 * engine time says have passed, so results depend on simulated frames and not on a sound card.
 * Sources are never handed to the mixing pass; starting one is enough for it to be heard. Engine
 * time and the shared mixer are process-wide, so the fixture resets both around each test. The
 * last tests open a device through SDL and read back what it wrote.
 */
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/support/TestSupport.h"

namespace engine::audio {
namespace {

using test::Join;
using test::Silence;
using test::Sine;

// `frame` holds one sample per channel and its size becomes the channel count, so it must not be
// empty. 0.25 s at 8000 Hz with {8000} gives 2000 mono frames of that value.
std::shared_ptr<const AudioClip> Constant(double seconds, int rate, std::vector<int16_t> frame) {
    std::vector<int16_t> samples;
    for (long i = 0; i < std::lround(seconds * rate); ++i) {
        samples.insert(samples.end(), frame.begin(), frame.end());
    }
    return AudioClip::FromSamples(std::move(samples), int(frame.size()), rate);
}

TEST(VirtualAudioBackend, TakesFramesAsEngineTimePasses) {
    VirtualAudioBackend backend(48000, 2);
    size_t total = 0;
    for (int i = 0; i < 60; ++i) total += backend.FramesWanted(1.0 / 60);
    EXPECT_EQ(total, 48000u);
    total = 0;
    // One call is worth 333.33 frames, so the backend has to carry the fraction over: rounding
    // each call down would give 144 * 333 = 47952, 48 frames short of the second.
    for (int i = 0; i < 144; ++i) total += backend.FramesWanted(1.0 / 144);  // uneven per frame
    EXPECT_EQ(total, 48000u);
    EXPECT_EQ(backend.FramesWanted(0), 0u);
    // The count is unsigned, so a negative step has to be caught before conversion or it would
    // wrap to a huge request.
    EXPECT_EQ(backend.FramesWanted(-1), 0u);
}

// A fixture for the mixing pass: engine time, the process mixer's "Voice" group and a virtual
// output pumped like the shell does.
class AudioSystemTest : public ::testing::Test {
  protected:
    // Volume is in decibels, so 0 leaves the group's samples unscaled.
    void SetUp() override {
        engine::Time::Reset();
        AudioMixer::Shared().ExposeVolume("tarVoice", "Voice");
        AudioMixer::Shared().SetFloat("tarVoice", 0);
    }
    // The shared mixer outlives the fixture: a test that ends at -80 dB would otherwise mute the
    // ones after it.
    void TearDown() override {
        AudioMixer::Shared().SetFloat("tarVoice", 0);
        engine::Time::Reset();
    }
    // One frame of the app: time moves, then the shell pumps.
    void Frame(double seconds = 1.0 / 60) {
        engine::Time::BeginFrame(seconds);
        system.Pump(seconds);
    }
    // The cast holds only while `system` keeps the backend it was built with; a fixture test that
    // swaps in another type must not call this.
    VirtualAudioBackend& Out() { return static_cast<VirtualAudioBackend&>(system.Backend()); }

    AudioSystem system{std::make_unique<VirtualAudioBackend>(48000, 2)};
};

TEST_F(AudioSystemTest, OutputHearsAPlayingSourceOnlyWhileUnmuted) {
    AudioSource voice("Voice");
    voice.SetClip(AudioClip::FromSamples(Sine(2.0, 48000, 1, 0.5), 1, 48000));
    Frame();
    EXPECT_EQ(Out().LastPeak(), 0.0f);  // nothing plays yet
    // Silent frames count as mixed too: 48000 / 60 = 800 per pump.
    EXPECT_EQ(Out().MixedFrames(), 800);

    voice.Play();
    Frame();
    // 800 frames cover about seven periods of the 440 Hz sine, so the block is sure to contain its
    // peak.
    EXPECT_NEAR(Out().LastPeak(), 0.5f, 0.01f);

    // As a plain gain -80 dB would still leave a peak of 0.00005, so the exact zero below requires
    // this level to be treated as full silence.
    AudioMixer::Shared().SetFloat("tarVoice", -80);
    Frame();
    EXPECT_EQ(Out().LastPeak(), 0.0f);
    EXPECT_TRUE(voice.IsPlaying());  // muted is not stopped
    EXPECT_EQ(Out().MixedFrames(), 3 * 800);

    // 10^(-6.0206 / 20) is 0.5, which halves the sine's 0.5 peak to 0.25.
    AudioMixer::Shared().SetFloat("tarVoice", -6.0206f);
    Frame();
    EXPECT_NEAR(Out().LastPeak(), 0.25f, 0.01f);

    voice.Stop();
    Frame();
    EXPECT_EQ(Out().LastPeak(), 0.0f);
}

TEST_F(AudioSystemTest, AMutedLineMovesOnAndResumesWhereItIs) {
    // Loud for 0.5 s, then silent: muted through the loud half, unmuting finds silence.
    AudioSource voice("Voice");
    voice.SetClip(
        AudioClip::FromSamples(Join(Sine(0.5, 48000, 1, 0.5), Silence(0.5, 48000, 1)), 1, 48000));
    AudioMixer::Shared().SetFloat("tarVoice", -80);
    voice.Play();
    // 0.6 s lies past the loud half but before the clip's end at 1 s. Had muting frozen the
    // position, the frame after unmuting would play the start of the sine.
    for (int i = 0; i < 36; ++i) Frame();  // 0.6 s
    AudioMixer::Shared().SetFloat("tarVoice", 0);
    Frame();
    EXPECT_EQ(Out().LastPeak(), 0.0f);
    // The count runs over all frames since the start, so this also shows that none of the muted
    // ones was audible.
    EXPECT_EQ(Out().AudibleFrames(), 0);
}

TEST_F(AudioSystemTest, ClipsOfOtherRatesPlayForTheirOwnLength) {
    // 0.25 s at 8 kHz must come out as 0.25 s at 48 kHz, on both channels.
    AudioSource voice("Voice");
    voice.SetClip(Constant(0.25, 8000, {8000}));
    voice.Play();
    // 30 frames are 0.5 s, twice the clip's length, so the source has to reach its end and stop by
    // itself.
    for (int i = 0; i < 30; ++i) Frame();
    // 2000 input frames become 12000 output frames. The slack of 8 is a little more than one input
    // frame, which spans 6 output frames.
    EXPECT_NEAR(double(Out().AudibleFrames()), 0.25 * 48000, 8);
    EXPECT_FALSE(voice.IsPlaying());
}

TEST(AudioMix, ResamplesLinearlyAndMapsChannels) {
    AudioMixer mixer;
    struct Case {
        const char* what;
        std::shared_ptr<const AudioClip> clip;
        int rate;
        int channels;
        std::vector<float> expected;  // the first output frames, interleaved
    };
    const float q = 16384.0f / 32768.0f;  // 0.5
    // The read position advances by clip rate / output rate. Upsampling steps by 0.5 and reads 0,
    // 0.5, 1, 1.5, 2, hence the midpoints; downsampling steps by 2 and reads frames 0, 2, 4. The
    // 100s it skips are about 0.003 each, far above the tolerance, so blending them in would show.
    const Case cases[] = {
        {"mono to stereo, same rate",
         AudioClip::FromSamples({16384, 0}, 1, 24000),
         24000,
         2,
         {q, q, 0, 0}},
        {"upsampled twice: midpoints between frames",
         AudioClip::FromSamples({0, 16384, 0}, 1, 24000),
         48000,
         1,
         {0, q / 2, q, q / 2, 0}},
        {"downsampled twice: every other frame",
         AudioClip::FromSamples({0, 100, 16384, 100, 0}, 1, 48000),
         24000,
         1,
         {0, q, 0}},
        {"stereo keeps its sides",
         AudioClip::FromSamples({16384, -16384}, 2, 24000),
         24000,
         2,
         {q, -q}},
        {"stereo to mono averages",
         AudioClip::FromSamples({16384, 0, 16384, 16384}, 2, 24000),
         24000,
         1,
         {q / 2, q}},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that each case starts with a fresh source at position 0.
        AudioSource source;
        source.SetClip(c.clip);
        source.Play();
        const size_t frames = c.expected.size() / size_t(c.channels);
        // One frame more than is asked for, left at zero as a guard that the last loop checks.
        std::vector<float> out(frames * size_t(c.channels) + size_t(c.channels), 0.0f);
        AudioSystem::Mix(out, frames, c.rate, c.channels, mixer);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_NEAR(out[i], c.expected[i], 1e-4f) << c.what << " sample " << i;
        }
        for (size_t i = c.expected.size(); i < out.size(); ++i) {
            EXPECT_EQ(out[i], 0.0f) << c.what << ": wrote past the block";
        }
    }
}

TEST_F(AudioSystemTest, SourcesAddUpAndTheOutputIsClamped) {
    AudioSource a("Voice"), b("Voice"), stopped("Voice");
    a.SetClip(Constant(1.0, 48000, {16384}));
    b.SetClip(Constant(1.0, 48000, {8192}));
    stopped.SetClip(Constant(1.0, 48000, {8192}));
    a.Play();
    b.Play();
    Frame();
    // 16384 / 32768 + 8192 / 32768 = 0.5 + 0.25.
    EXPECT_NEAR(Out().LastPeak(), 0.75f, 1e-3f);
    stopped.Play();
    stopped.Stop();
    AudioSource c("Voice");
    c.SetClip(Constant(1.0, 48000, {32767}));
    c.Play();
    Frame();
    // The sum would be about 1.75; the exact 1.0 shows the clamp.
    EXPECT_EQ(Out().LastPeak(), 1.0f);
}

TEST(AudioDevice, NoDeviceFallsBackToSilentOutputWithOneLogLine) {
    kelto::testing::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    std::vector<std::string> lines;
    // The sink holds a reference to `lines` and copies each view into a string of its own.
    engine::Log::SetSink(
        [&](engine::Log::Level, std::string_view line) { lines.emplace_back(line); });
    const auto backend = AudioSystem::OpenDevice();
    // Detached before the assertions, since a failing ASSERT returns at once and would leave the
    // sink pointing at a dead vector.
    engine::Log::SetSink({});
    EXPECT_EQ(backend->Name(), "virtual");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("audio"), std::string::npos) << lines[0];
}

TEST(AudioDevice, SdlQueueIsToppedUpAndCarriesTheMix) {
    // SDL's disk driver plays into a file at the device's pace: what we queued is in it.
    kelto::testing::TempDir dir;
    const auto file = dir.Path() / "device.raw";
    // SDL reads both variables while opening the device, so they have to be set before Open.
    kelto::testing::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    kelto::testing::ScopedEnv output("SDL_DISKAUDIOFILE", file.c_str());
    std::string error;
    auto backend = SdlAudioBackend::Open(error);
    if (!backend) GTEST_SKIP() << "SDL disk audio unavailable: " << error;
    // Read now, because the backend is moved into the AudioSystem further down.
    const int rate = backend->SampleRate(), channels = backend->Channels();
    EXPECT_EQ(backend->Name(), "sdl:disk");

    // The first top-up fills the whole lead; a second right after wants only what the device
    // took meanwhile (one buffer of its own, more if this machine stalled in between).
    const size_t lead = size_t(SdlAudioBackend::kLeadSeconds * rate);
    EXPECT_EQ(backend->FramesWanted(1.0 / 60), lead);
    // Zeros, so that this block is not counted as tone when the file is read back.
    std::vector<float> silence(lead * size_t(channels), 0.0f);
    const auto submitted = std::chrono::steady_clock::now();
    backend->Submit(silence.data(), lead);
    const size_t wanted = backend->FramesWanted(1.0 / 60);
    const double since =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - submitted).count();
    // The clock is read after FramesWanted, so `since` covers all the time the device had to drain
    // the queue. Half the lead is the allowance for the device's own buffer.
    EXPECT_LE(wanted, std::min(lead, size_t(since * rate) + lead / 2));

    engine::Time::Reset();
    AudioSystem system(std::move(backend));
    AudioSource tone;
    tone.SetClip(Constant(0.3, 48000, {16384}));
    tone.Play();
    // Samples of the tone the device has written so far.
    const auto loud = [&file] {
        std::ifstream in(file, std::ios::binary);
        size_t count = 0;
        int16_t s = 0;
        while (in.read(reinterpret_cast<char*>(&s), sizeof s)) count += std::abs(s - 16384) < 64;
        return count;
    };
    // Counted in samples, not frames: at 48000 Hz stereo the 0.3 s tone is 28800 samples and 19200
    // are enough, so the ends of the tone may be lost.
    const size_t enough = size_t(0.2 * rate * channels);
    // Pumped until the tone is through, not for a fixed time: a busy machine only takes longer.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until && loud() <= enough) {
        system.Pump(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Done before the last count, so the file is complete when it is read.
    system.SetBackend(std::make_unique<VirtualAudioBackend>());  // closes the device
    engine::Time::Reset();
    EXPECT_GT(loud(), enough);
}

}  // namespace
}  // namespace engine::audio
