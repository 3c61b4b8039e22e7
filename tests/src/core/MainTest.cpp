/*
 * Checks what Main does to the engine and to its own static state when it is added to a scene, and
 * what is left after it is destroyed. Its start-up runs inside Scene::Add, so the tests look at
 * the results right after that call, with no frame in between. Optional network hooks record their
 * calls in a trace that shows the order of the steps. The screen, log, frame rate and settings are
 * global, so SetUp gives them known values before each test.
 */
#include "src/core/Main.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Scene.h"
#include "engine/base/Screen.h"
#include "src/core/GameInfo.h"

namespace KeltoProject {
namespace {

// Main on a fresh scene, with the engine state put back to what a bare engine has.
class MainTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameInfo::Reset();
        // Main takes its token from the settings and throws when none are configured, so this has
        // to come before any scene.Add.
        Settings s;
        s.TOKEN = "dG9rZW4tZnJvbS1zZXR0aW5ncw==";
        GameInfo::Configure(s);
        Main::Token.clear();
        // None of the tests leads to this height, so a trace line with -1234 means it hasn't been
        // worked out yet. The values below also differ from those Main sets, such as 30 frames
        // against 60.
        Main::UnsafeHeight = -1234;
        engine::Screen::SetSize(1080, 2340);
        engine::Screen::SetSafeArea({0, 0, 1080, 2340});
        engine::Screen::SetFullScreen(true);
        engine::Screen::SetSleepTimeoutSeconds(-1);
        engine::Application::SetTargetFrameRate(30);
        engine::Log::SetEnabled(true);
    }
    void TearDown() override {
        engine::Log::SetEnabled(true);
        GameInfo::Reset();
    }

    // Each hook notes what the earlier steps have already done.
    Main::NetworkSetup TracingSetup() {
        // The hooks hold a pointer to the fixture, so the scene must go first. It does, being a
        // local of the test body.
        return {
            [this] { Note("StartFileCache"); },
            [this] { Note("CreateTextureCache"); },
            [this](engine::Scene&) { Note("SetRequestTimeout"); },
            [this] { trace.push_back("StopFileCache"); },
        };
    }
    void Note(const std::string& step) {
        // Flags print as 0 or 1, and the cast gives -1234 instead of -1234.000000, which lets
        // whole lines be compared.
        trace.push_back(step + " instance=" + (Main::GetInstance() ? "set" : "null") +
                        " full=" + std::to_string(engine::Screen::FullScreen()) +
                        " sleep=" + std::to_string(engine::Screen::SleepTimeoutSeconds()) +
                        " fps=" + std::to_string(engine::Application::TargetFrameRate()) +
                        " token=" + (Main::Token.empty() ? "no" : "yes") +
                        " unsafe=" + std::to_string(static_cast<int>(Main::UnsafeHeight)) +
                        " log=" + std::to_string(engine::Log::IsEnabled()));
    }

    std::vector<std::string> trace;
};

TEST_F(MainTest, AwakeRunsTheStepsInOrder) {
    engine::Scene scene;
    Main& main = scene.Add<Main>(TracingSetup());
    // The frame rate changes from 30 to 60 between the second and third hook. Token, height and
    // log switch still have their old values in the last line, so Main sets them after the hooks.
    EXPECT_EQ(trace, (std::vector<std::string>{
                         "StartFileCache instance=set full=0 sleep=120 fps=30 token=no unsafe=-1234 log=1",
                         "CreateTextureCache instance=set full=0 sleep=120 fps=30 token=no unsafe=-1234 log=1",
                         "SetRequestTimeout instance=set full=0 sleep=120 fps=60 token=no unsafe=-1234 log=1",
                     }));
    EXPECT_EQ(Main::GetInstance(), &main);
    EXPECT_EQ(Main::Token, "dG9rZW4tZnJvbS1zZXR0aW5ncw==");
    EXPECT_EQ(Main::UnsafeHeight, 0.0f);
    EXPECT_FALSE(engine::Log::IsEnabled());
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
}

TEST_F(MainTest, RunsWithoutNetworkHooks) {
    engine::Scene scene;
    scene.Add<Main>();
    EXPECT_EQ(Main::Token, "dG9rZW4tZnJvbS1zZXR0aW5ncw==");
    scene.Frame(1.0 / 60);
}

TEST_F(MainTest, StopsTheFileCacheWhenDestroyed) {
    engine::Scene scene;
    Main& main = scene.Add<Main>(TracingSetup());
    trace.clear();
    scene.Frame(1.0 / 60);
    EXPECT_TRUE(trace.empty());
    scene.Destroy(main);
    EXPECT_EQ(trace, std::vector<std::string>{"StopFileCache"});
    EXPECT_EQ(Main::GetInstance(), nullptr);
}

TEST_F(MainTest, StopsTheFileCacheWhenTheSceneGoes) {
    {
        engine::Scene scene;
        scene.Add<Main>(TracingSetup());
        trace.clear();
    }
    EXPECT_EQ(trace, std::vector<std::string>{"StopFileCache"});
    EXPECT_EQ(Main::GetInstance(), nullptr);
}

// The field unsafe is screenHeight minus safeHeight with its sign, and inset is its absolute
// value, or 96.9 when the difference is 0. So 2340 and 2400 give -60 and an inset of 60.
struct InsetCase {
    int screenHeight;
    float safeHeight;
    float unsafe;
    float inset;
};

TEST_F(MainTest, StatusBarInsetFollowsTheSafeArea) {
    const InsetCase cases[] = {
        {2340, 2340, 0, 96.9f},   // no notch: the default
        {2340, 2250, 90, 90},     // notch of 90 px
        {2340, 2400, -60, 60},    // safe area taller than the screen: its absolute value
        {1920, 1919.5f, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        engine::Screen::SetSize(1080, c.screenHeight);
        engine::Screen::SetSafeArea({0, 0, 1080, c.safeHeight});
        // The screen has to be set before Main is added, because the height is worked out then.
        // The scene ends with each pass, so two Mains never overlap.
        engine::Scene scene;
        scene.Add<Main>();
        EXPECT_FLOAT_EQ(Main::UnsafeHeight, c.unsafe) << c.safeHeight;
        EXPECT_FLOAT_EQ(Main::StatusBarInset(), c.inset) << c.safeHeight;
    }
}

TEST_F(MainTest, NeedsSettings) {
    GameInfo::Reset();
    engine::Scene scene;
    EXPECT_THROW(scene.Add<Main>(), std::logic_error);
}

}  // namespace
}  // namespace KeltoProject
