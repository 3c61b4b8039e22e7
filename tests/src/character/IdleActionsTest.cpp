#include "src/character/IdleActions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/puppet/Animator.h"
#include "tests/src/character/BrainScene.h"

namespace KeltoProject::Controllers::Character {
namespace {

constexpr float kFrame = 1.0f / 60;

bool In(const std::vector<std::string>& set, const std::string& name) {
    return std::find(set.begin(), set.end(), name) != set.end();
}

// Quiet frames until the next action: its name and the seconds it took.
std::pair<std::string, float> NextAction(IdleActions& idle, int hour) {
    float waited = 0;
    for (int frame = 0; frame < 3600 * 60; ++frame) {
        waited += kFrame;
        if (auto name = idle.Update(kFrame, true, hour); !name.empty()) return {name, waited};
    }
    return {"", waited};
}

TEST(IdleActions, WaitsTwentyToSixtySecondsOfQuietAndNeverRepeats) {
    IdleActions idle;
    idle.Seed(3);
    float shortest = 1e9f, longest = 0;
    std::string last;
    for (int pick = 0; pick < 300; ++pick) {
        const int hour = pick % 24;  // the sets change under it, across midnight and back
        const auto [name, waited] = NextAction(idle, hour);
        ASSERT_FALSE(name.empty());
        EXPECT_GE(waited, IdleActions::kMinWait - kFrame / 2) << pick;
        EXPECT_LE(waited, IdleActions::kMaxWait + kFrame) << pick;
        EXPECT_NE(name, last) << "twice running at pick " << pick;
        EXPECT_TRUE(In(IdleActions::Actions(IdleActions::IsLate(hour)), name)) << name << hour;
        shortest = std::min(shortest, waited), longest = std::max(longest, waited);
        last = name;
    }
    // Drawn afresh each time, over the whole span.
    EXPECT_LT(shortest, 25);
    EXPECT_GT(longest, 55);
}

TEST(IdleActions, TheSleepySetOnlyLateAtNight) {
    for (int hour = 0; hour < 24; ++hour) {
        const bool late = hour >= 23 || hour < 5;
        EXPECT_EQ(IdleActions::IsLate(hour), late) << hour;
    }
    const auto& day = IdleActions::Actions(false);
    for (const auto& name : IdleActions::Actions(true)) EXPECT_FALSE(In(day, name)) << name;
    for (const char* name : {"IdleShift", "IdleGlance", "IdleHair", "IdleClock"}) {
        EXPECT_TRUE(In(day, name)) << name;
    }
    // Every action of each set comes up in time.
    for (const bool late : {false, true}) {
        IdleActions idle;
        idle.Seed(5);
        std::vector<std::string> seen;
        for (int pick = 0; pick < 60; ++pick) seen.push_back(NextAction(idle, late ? 2 : 14).first);
        for (const auto& name : IdleActions::Actions(late)) EXPECT_TRUE(In(seen, name)) << name;
    }
}

TEST(IdleActions, EachIsAShippedMotion) {
    const auto motions = std::filesystem::path(KELTO_SOURCE_DIR) / "resources/character/motions";
    for (const bool late : {false, true}) {
        for (const auto& name : IdleActions::Actions(late)) {
            EXPECT_TRUE(std::filesystem::exists(motions / (name + ".json"))) << name;
        }
    }
}

TEST(IdleActions, BusyTimePausesTheWait) {
    IdleActions idle;
    idle.Seed(9);
    const float wait = idle.Wait();
    float quiet = 0;
    std::string name;
    // Busy 10 s after every 5 s of quiet: only the quiet seconds count.
    while (name.empty() && quiet < 2 * IdleActions::kMaxWait) {
        for (int f = 0; f < 10 * 60; ++f) EXPECT_EQ(idle.Update(kFrame, false, 12), "");
        for (int f = 0; f < 5 * 60 && name.empty(); ++f) {
            quiet += kFrame;
            name = idle.Update(kFrame, true, 12);
        }
    }
    EXPECT_FALSE(name.empty());
    EXPECT_NEAR(quiet, wait, 2 * kFrame);
}

// Through the app's scene: her lines come every 30 s on the home page; while one plays, no
// idle action starts, and between them she still does one now and then.
TEST(IdleActionsOnHome, NoneWhileALinePlaysYetTheyCome) {
    Testing::BrainSetup setup;
    for (const auto& name : IdleActions::Actions(false)) {
        setup.extraMotions[name] =
            R"({"duration": 1.5, "curves": {"HeadY": [[0, 0], [0.7, -1], [1.5, 0]]}})";
    }
    // Her silence line, every 30 s, made longer than the longest wait.
    const std::string silence = R"("text": "安静", "remark": "", "duration": 2.5)";
    const size_t at = setup.tables.sentence.find(silence);
    ASSERT_NE(at, std::string::npos);
    setup.tables.sentence.replace(at, silence.size(), R"("text": "安静", "remark": "", "duration": 70)");
    Testing::BrainScene brain(setup);
    brain.StartOnHome();
    brain.manager->RandomIndex = [](int) { return 0; };  // every fourth tick the silence row too
    brain.character->idleActions.Seed(4);
    int idles = 0, duringLine = 0;
    std::string before;
    for (int frame = 0; frame < 10 * 60 * 60; ++frame) {
        brain.Frame();
        const std::string now = brain.Motion();
        if (now != before && In(IdleActions::Actions(false), now)) {
            ++idles;
            if (brain.manager->IsLocked()) ++duringLine;
        }
        before = now;
    }
    EXPECT_EQ(duringLine, 0);
    EXPECT_GE(idles, 3);  // ten minutes: the silence lines leave quiet enough for some
}

}  // namespace
}  // namespace KeltoProject::Controllers::Character
