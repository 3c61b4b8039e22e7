#include "src/character/VoicePlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "engine/base/Resources.h"
#include "engine/base/Scene.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/support/TestSupport.h"

namespace KeltoProject::Controllers {
namespace {

namespace fs = std::filesystem;
using engine::audio::test::Join;
using engine::audio::test::Silence;
using engine::audio::test::Sine;
using engine::audio::test::WavBytes;

// A scene with the voice player, clips in a resource root of their own, preferences in a temp
// folder and a silent output that shows what was heard.
class VoicePlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Resources::SetRoot(dir.Path() / "resources");
        engine::Resources::SetGeneratedRoot(dir.Path() / "generated");
        engine::Preferences::Open(PrefsFile());
        engine::Log::SetSink(
            [this](engine::Log::Level, std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override {
        engine::Log::SetSink({});
        engine::Resources::SetRoot({});
        engine::Resources::SetGeneratedRoot({});
        engine::Preferences::Open(dir.Path() / "unused.json");  // let go of the temp file
        engine::audio::AudioMixer::Shared().SetFloat("tarVoice", 0);
    }

    fs::path PrefsFile() const { return dir.Path() / "prefs.json"; }
    // A line of `seconds`: loud first, the last 0.2 s silent.
    fs::path WriteClip(const std::string& id, double seconds = 1.0) {
        WavBytes wav;
        wav.samples = Join(Sine(seconds - 0.2, 22050, 1, 0.5), Silence(0.2, 22050, 1));
        const auto file = dir.Path() / "generated" / "voice" / (id + ".wav");
        engine::WriteFileAtomically(file, wav.Bytes());
        return file;
    }
    // Starts the scene (the player applies the stored switch) and returns the player.
    VoicePlayer& Started() {
        auto& player = scene.Add<VoicePlayer>();
        scene.Start();
        return player;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            scene.Frame(1.0 / 60);
            audio.Pump(1.0 / 60);
        }
    }
    // What the saved file holds, read back as the next run would.
    std::string StoredOnDisk() {
        engine::Preferences::Open(PrefsFile());
        return engine::Preferences::GetString("QinglanVoice", "<missing>");
    }
    float VoiceDb() const {
        float dB = 99;
        engine::audio::AudioMixer::Shared().GetFloat("tarVoice", dB);
        return dB;
    }
    const engine::audio::VirtualAudioBackend& Out() const {
        return static_cast<const engine::audio::VirtualAudioBackend&>(audio.Backend());
    }

    kelto::testing::TempDir dir;
    std::vector<std::string> logged;
    engine::Scene scene;
    engine::audio::AudioSystem audio{std::make_unique<engine::audio::VirtualAudioBackend>()};
};

TEST_F(VoicePlayerTest, FreshInstallStartsWithTheVoiceOffAndStoresIt) {
    auto& player = Started();
    EXPECT_EQ(VoiceDb(), -80.0f);
    EXPECT_EQ(StoredOnDisk(), "0");  // flushed, not only in memory
    EXPECT_FALSE(player.GetVoiceStatusFromStorage());
}

TEST_F(VoicePlayerTest, StartAppliesTheStoredSwitch) {
    struct Case {
        const char* stored;
        float dB;
        bool on;
        const char* storedAfter;
    };
    const Case cases[] = {
        {"1", 0.0f, true, "1"},
        {"0", -80.0f, false, "0"},
        {"", -80.0f, false, "0"},       // empty counts as missing
        {"yes", -80.0f, false, "yes"},  // only "1" is on; anything else is left as it is
    };
    for (const auto& c : cases) {
        engine::Preferences::Open(PrefsFile());
        engine::Preferences::SetString("QinglanVoice", c.stored);
        engine::audio::AudioMixer::Shared().SetFloat("tarVoice", 7);
        engine::Scene fresh;
        auto& player = fresh.Add<VoicePlayer>();
        fresh.Start();
        EXPECT_EQ(VoiceDb(), c.dB) << '"' << c.stored << '"';
        EXPECT_EQ(player.GetVoiceStatusFromStorage(), c.on) << '"' << c.stored << '"';
        EXPECT_EQ(engine::Preferences::GetString("QinglanVoice"), c.storedAfter)
            << '"' << c.stored << '"';
    }
}

TEST_F(VoicePlayerTest, TurningTheVoiceOnIsSavedAndUnmutes) {
    auto& player = Started();
    player.SaveVoiceStatusToStorage(true);
    player.MuteVoice(false);
    EXPECT_EQ(StoredOnDisk(), "1");
    EXPECT_TRUE(player.GetVoiceStatusFromStorage());
    EXPECT_EQ(VoiceDb(), 0.0f);
    player.SaveVoiceStatusToStorage(false);
    player.MuteVoice(true);
    EXPECT_EQ(StoredOnDisk(), "0");
    EXPECT_EQ(VoiceDb(), -80.0f);
}

TEST_F(VoicePlayerTest, FirstPlayLoadsLaterPlaysUseTheCache) {
    auto& player = Started();
    const auto file = WriteClip("4001");
    player.Play("4001");
    ASSERT_TRUE(player.audioSource.IsPlaying());
    const auto first = player.audioSource.Clip();
    player.Stop();

    fs::remove(file);  // only the cache can play it now
    player.Play("4001");
    EXPECT_TRUE(player.audioSource.IsPlaying());
    EXPECT_EQ(player.audioSource.Clip(), first);

    // A changed file on disk does not replace what is cached either.
    WriteClip("4001", 3.0);
    player.Play("4001");
    EXPECT_EQ(player.audioSource.Clip(), first);
}

TEST_F(VoicePlayerTest, OnlyTheLastFewClipsStayLoaded) {
    // A long run hears every line of the tables; memory must not keep them all.
    auto& player = Started();
    std::vector<fs::path> files;
    for (int id = 4100; id < 4109; ++id) files.push_back(WriteClip(std::to_string(id)));
    for (int id = 4100; id < 4109; ++id) player.Play(std::to_string(id));
    for (const auto& file : files) fs::remove(file);

    player.Play("4101");  // one of the last eight: still loaded
    EXPECT_TRUE(player.audioSource.IsPlaying());
    player.Stop();
    player.Play("4100");  // the oldest was let go, and its file is gone now
    EXPECT_FALSE(player.audioSource.IsPlaying());
}

TEST_F(VoicePlayerTest, ALineWithoutAClipIsSilentAndNothingIsReported) {
    auto& player = Started();
    player.MuteVoice(false);
    engine::WriteFileAtomically(dir.Path() / "generated" / "voice" / "4009.wav", "not a wav");
    for (const char* id : {"4999", "4009", "", "../prefs"}) {
        player.Play(id);
        EXPECT_FALSE(player.audioSource.IsPlaying()) << id;
        EXPECT_EQ(player.audioSource.Clip(), nullptr) << id;
    }
    Frames(5);
    EXPECT_EQ(Out().AudibleFrames(), 0);
    EXPECT_EQ(player.CurrentLoudness(), 0.0f);
    EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(VoicePlayerTest, AMissingClipLeavesTheCurrentLineAlone) {
    auto& player = Started();
    WriteClip("4001");
    player.Play("4001");
    const auto playing = player.audioSource.Clip();
    Frames(6);
    player.Play("4999");
    EXPECT_TRUE(player.audioSource.IsPlaying());
    EXPECT_EQ(player.audioSource.Clip(), playing);
    EXPECT_NEAR(player.audioSource.Time(), 0.1, 1e-6);
}

TEST_F(VoicePlayerTest, PlayCutsTheLineStillPlaying) {
    auto& player = Started();
    WriteClip("4001");
    WriteClip("4002", 2.0);
    player.Play("4001");
    Frames(18);
    player.Play("4002");
    EXPECT_EQ(player.audioSource.Clip()->Length(), 2.0);
    EXPECT_EQ(player.audioSource.Time(), 0.0);
    Frames(18);
    player.Play("4002");  // the same line again starts over too
    EXPECT_EQ(player.audioSource.Time(), 0.0);
    EXPECT_TRUE(player.audioSource.IsPlaying());
}

TEST_F(VoicePlayerTest, MutingKeepsTheLineGoingSilently) {
    auto& player = Started();  // fresh install: muted
    WriteClip("4001");
    player.Play("4001");
    Frames(12);
    EXPECT_TRUE(player.audioSource.IsPlaying());
    EXPECT_GT(player.CurrentLoudness(), 0.9f);  // her mouth still moves with the line
    EXPECT_EQ(Out().AudibleFrames(), 0);

    // Turning the voice on mid-line makes the rest of it heard.
    player.MuteVoice(false);
    Frames(3);
    EXPECT_NEAR(Out().LastPeak(), 0.5f, 0.02f);
    player.MuteVoice(true);
    Frames(1);
    EXPECT_EQ(Out().LastPeak(), 0.0f);
    EXPECT_TRUE(player.audioSource.IsPlaying());

    // The silent tail ends the line: nothing plays, the mouth rests.
    Frames(60);
    EXPECT_FALSE(player.audioSource.IsPlaying());
    EXPECT_EQ(player.CurrentLoudness(), 0.0f);
}

TEST_F(VoicePlayerTest, StopClearsTheClipAndPlayOfNoClipIsIgnored) {
    auto& player = Started();
    WriteClip("4001");
    player.Play("4001");
    const auto clip = player.audioSource.Clip();
    player.Play(std::shared_ptr<const engine::audio::AudioClip>());
    EXPECT_TRUE(player.audioSource.IsPlaying());
    EXPECT_EQ(player.audioSource.Clip(), clip);

    player.Stop();
    EXPECT_FALSE(player.audioSource.IsPlaying());
    EXPECT_EQ(player.audioSource.Clip(), nullptr);
    EXPECT_EQ(player.CurrentLoudness(), 0.0f);

    player.Play(clip);  // a clip handed over directly plays like a line
    EXPECT_TRUE(player.audioSource.IsPlaying());
}

TEST_F(VoicePlayerTest, InstanceIsTheLivePlayer) {
    EXPECT_EQ(VoicePlayer::GetInstance(), nullptr);
    {
        engine::Scene own;
        auto& player = own.Add<VoicePlayer>();
        EXPECT_EQ(VoicePlayer::GetInstance(), &player);
        EXPECT_EQ(player.audioSource.Group(), "Voice");
    }
    EXPECT_EQ(VoicePlayer::GetInstance(), nullptr);
}

}  // namespace
}  // namespace KeltoProject::Controllers
