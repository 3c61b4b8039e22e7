/*
 * Checks which audio backend a Shell ends up with and how much sound its steps mix. A headless
 * shell gets the virtual backend, whose counters can be read; a windowed one opens an SDL device
 * and falls back to the virtual backend, with one log line, if the driver does not exist.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/shell/Shell.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

TEST(ShellAudio, HeadlessMixesSilentlyEveryFrame) {
    // Headless options are refused without a script, so one is named here; the frames are stepped
    // by hand.
    Shell shell(ShellOptions::Parse({"--headless", "--script", "unused", "--size", "270x585"}));
    ASSERT_EQ(shell.GetAudio().Backend().Name(), "virtual");
    // The cast relies on the name checked above.
    const auto& out = static_cast<const audio::VirtualAudioBackend&>(shell.GetAudio().Backend());
    audio::AudioSource tone;
    // One second of mono sound at a constant level: 8192 / 32768 gives the peak of 0.25.
    tone.SetClip(audio::AudioClip::FromSamples(std::vector<int16_t>(48000, 8192), 1, 48000));
    tone.Play();
    for (int i = 0; i < 30; ++i) shell.Step(1.0 / 60);
    // 30 steps of 1/60 s are half a second, or 24000 frames at 48 kHz.
    EXPECT_EQ(out.MixedFrames(), 24000);
    EXPECT_EQ(out.AudibleFrames(), 24000);
    EXPECT_NEAR(out.LastPeak(), 0.25f, 1e-3f);
}

TEST(ShellAudio, WindowOpensTheSoundCardOrSaysWhyNot) {
    kelto::testing::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    struct Case {
        const char* driver;
        const char* backend;
        size_t logLines;
    };
    for (const Case c : {Case{"no-such-driver", "virtual", 1}, Case{"dummy", "sdl:dummy", 0}}) {
        kelto::testing::ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
        std::vector<std::string> lines;
        Log::SetSink([&](Log::Level, std::string_view line) { lines.emplace_back(line); });
        {
            Shell shell(ShellOptions::Parse({"--size", "270x585"}));
            shell.OpenWindow();
            EXPECT_EQ(shell.GetAudio().Backend().Name(), c.backend) << c.driver;
            shell.Step(1.0 / 60);
        }
        // The sink refers to lines, which dies with this iteration, so it must be removed first.
        Log::SetSink({});
        EXPECT_EQ(lines.size(), c.logLines) << c.driver;
    }
}

}  // namespace
}  // namespace engine
