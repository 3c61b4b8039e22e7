#include "engine/puppet/Character.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/base/Log.h"

namespace engine::puppet {
namespace {

constexpr float kFrame = 1.0f / 60;

std::unique_ptr<Character> Doll() {
    return Character::Load(KELTO_PUPPET_FIXTURE);
}

void Advance(Character& c, float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) c.Update(kFrame);
}

// Every parameter of two characters, by name.
void ExpectSameParams(const Character& a, const Character& b, float tolerance, const char* what) {
    for (const auto& p : a.GetRig().parameters) {
        EXPECT_NEAR(a.Param(p.name), b.Param(p.name), tolerance) << what << ": " << p.name;
    }
}

TEST(Character, LoadErrorsNameTheFile) {
    const auto dir = std::filesystem::temp_directory_path() / "kelto-puppet-load-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "motions");
    auto expectError = [&](const char* what, const std::string& file) {
        try {
            Character::Load(dir);
            ADD_FAILURE() << what;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos)
                << what << ": " << e.what();
        }
    };
    expectError("no rig", "rig.json");
    std::filesystem::copy(std::filesystem::path(KELTO_PUPPET_FIXTURE) / "rig.json", dir);
    expectError("no svg", "doll.svg");
    std::filesystem::copy(std::filesystem::path(KELTO_PUPPET_FIXTURE) / "doll.svg", dir);
    { std::ofstream(dir / "motions" / "Broken.json") << R"({"duration": 1, "curves": 3})"; }
    {
        // A bad motion is left out with a line naming it; she loads with the others.
        std::string logged;
        Log::SetSink([&](Log::Level, std::string_view line) { logged += line; });
        const auto loaded = Character::Load(dir);
        Log::SetSink({});
        EXPECT_EQ(loaded->GetAnimator().FindMotion("Broken"), nullptr);
        EXPECT_NE(logged.find("Broken.json"), std::string::npos) << logged;
        EXPECT_NE(logged.find("\"curves\""), std::string::npos) << logged;
    }
    std::filesystem::remove(dir / "motions" / "Broken.json");
    {
        // A drawn node whose element the SVG lacks.
        std::ofstream(dir / "doll.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg"
            viewBox="0 0 200 400"><g id="Body"/></svg>)";
    }
    expectError("missing element", "no element \"Arm\"");
    std::filesystem::remove_all(dir);
}

TEST(Character, EveryMotionReturnsEveryParameterToRest) {
    auto probe = Doll();
    for (const auto& name : probe->GetAnimator().MotionNames()) {
        // The same frames with and without the motion: once it is over, nothing differs.
        auto played = Doll(), idle = Doll();
        played->GetAnimator().SetTrigger(name);
        const float duration = played->GetAnimator().FindMotion(name)->duration;
        Advance(*played, 0.5f * duration);
        Advance(*idle, 0.5f * duration);
        bool moved = false;
        for (const auto& p : played->GetRig().parameters) {
            moved = moved || std::abs(played->Param(p.name) - idle->Param(p.name)) > 1e-3f;
        }
        EXPECT_TRUE(moved) << name << " moves nothing";
        Advance(*played, 0.5f * duration + 0.1f);
        Advance(*idle, 0.5f * duration + 0.1f);
        EXPECT_FALSE(played->GetAnimator().IsInMotion()) << name;
        // Everything the motion keys is back; the hair's spring swings out a moment longer.
        for (const auto& curve : played->GetAnimator().FindMotion(name)->curves) {
            const auto& p = played->GetRig().parameters[size_t(curve.parameter)];
            EXPECT_NEAR(played->Param(p.name), idle->Param(p.name), 1e-5) << name << " " << p.name;
        }
        Advance(*played, 1.5f);
        Advance(*idle, 1.5f);
        ExpectSameParams(*played, *idle, 0.02f, name.c_str());
    }
}

TEST(Character, SameInputsGiveTheSamePose) {
    auto a = Doll(), b = Doll();
    for (auto* c : {a.get(), b.get()}) {
        c->SetLookTarget(0.4f, -0.3f);
        c->GetAnimator().SetTrigger("Wave");
        for (int i = 0; i < 90; ++i) {
            c->SetVoice({i < 70, float(i % 7) / 7, float(i % 5) / 5});
            c->SetBlink(i > 60 ? 0.5f : 0);
            c->Update(i % 3 ? kFrame : 2 * kFrame);
        }
    }
    ExpectSameParams(*a, *b, 0, "twins");
}

TEST(Character, IdleBreathesAndSwaysWithoutMotions) {
    auto c = Doll();
    float breathMin = 1, breathMax = 0, headMin = 0, headMax = 0;
    for (int i = 0; i < 60 * 8; ++i) {
        c->Update(kFrame);
        breathMin = std::min(breathMin, c->Param("Breath"));
        breathMax = std::max(breathMax, c->Param("Breath"));
        headMin = std::min(headMin, c->Param("HeadAngle"));
        headMax = std::max(headMax, c->Param("HeadAngle"));
    }
    EXPECT_LT(breathMin, 0.02f);
    EXPECT_GT(breathMax, 0.98f);
    EXPECT_LE(breathMax, 1.0f);
    EXPECT_NEAR(headMax, 1.5f, 0.05f);
    EXPECT_NEAR(headMin, -1.5f, 0.05f);
}

TEST(Character, BlinkCombinesWithTheMotionsEyesByTheLarger) {
    auto c = Doll();
    c->SetBlink(0.3f);
    c->Update(kFrame);
    EXPECT_FLOAT_EQ(c->Param("EyeClose"), 0.3f);
    c->GetAnimator().SetTrigger("Squint");  // closes the eyes to 0.6 from 0.4 s to 0.7 s
    Advance(*c, 0.5f);
    EXPECT_NEAR(c->Param("EyeClose"), 0.6f, 1e-4);
    c->SetBlink(1);
    c->Update(kFrame);
    EXPECT_FLOAT_EQ(c->Param("EyeClose"), 1);
}

TEST(Character, TheVoiceOpensTheMouthOverTheMotionsShape) {
    auto c = Doll();
    c->GetAnimator().SetTrigger("Squint");  // mouth shape 1 from 0.3 s to 0.8 s
    Advance(*c, 0.35f);
    EXPECT_EQ(c->Param("MouthShape"), 1);
    c->SetVoice({true, 0});  // a pause in the line: shut, whatever the motion says
    c->Update(kFrame);
    EXPECT_EQ(c->Param("MouthShape"), VoiceMouth::kClosed);
    // Soft: half open, which this model has no drawing for; its nearest is "o".
    c->SetVoice({true, 0.25f});
    c->Update(kFrame);
    EXPECT_EQ(c->Param("MouthShape"), VoiceMouth::kShapeO);
    c->SetVoice({});  // the line is over: the motion's own mouth
    c->Update(kFrame);
    EXPECT_EQ(c->Param("MouthShape"), 1);
}

TEST(Character, LookAtFollowsSmoothlyEyesMostHeadLess) {
    auto c = Doll(), still = Doll();
    c->SetLookTarget(1, 0.5f);
    float last = 0;
    for (int i = 0; i < 60; ++i) {
        c->Update(kFrame);
        still->Update(kFrame);
        const float eye = c->Param("EyeBallX");
        EXPECT_GE(eye, last) << i;  // critically damped: approaches without overshoot
        last = eye;
        if (i == 8) {
            EXPECT_LT(eye, 0.9f);  // ~0.15 s: on the way, not there
        }
    }
    EXPECT_NEAR(c->Param("EyeBallX"), 1, 0.01);
    EXPECT_NEAR(c->Param("EyeBallY"), 0.5f, 0.01);
    const float headX = c->Param("HeadX");
    EXPECT_GT(headX, 0.1f);
    EXPECT_LT(headX, 0.6f);
    EXPECT_GT(c->Param("HeadAngle"), still->Param("HeadAngle"));  // a touch of tilt
    EXPECT_GT(c->Param("BodyX"), still->Param("BodyX"));          // and a little body
}

TEST(Character, HairAndRibbonTrailTheHeadThenSettle) {
    auto c = Doll();
    Advance(*c, 0.5f);
    c->SetOverride("HeadAngle", 8);  // a sudden head move
    c->ClearOverrides();
    c->GetAnimator().SetTrigger("Wave");  // tilts the head by 6 degrees
    float most = 0;
    for (int i = 0; i < 30; ++i) {
        c->Update(kFrame);
        most = std::max(most, std::abs(c->Param("HairSway")));
    }
    EXPECT_GT(most, 0.3f);  // the hair lags behind the turning head
    EXPECT_GT(std::abs(c->Param("RibbonSway")), 0.0f);
    c->GetAnimator().SetBool("forceBack", true);
    Advance(*c, 3);
    // At rest it hangs again (idle sway keeps a trace of lag).
    EXPECT_LT(std::abs(c->Param("HairSway")), 0.3f);
}

TEST(Character, HitTestsFrontToBackAtMostMaxAndFollowTheNodes) {
    auto c = Doll();
    c->Update(0);
    using Names = std::vector<std::string>;
    // Below the eye: Face (EyeWhite, drawn later) is in front of Head.
    EXPECT_EQ(c->HitTest(100, 150), (Names{"Face", "Head"}));
    EXPECT_EQ(c->HitTest(100, 150, 1), (Names{"Face"}));
    EXPECT_TRUE(c->HitTest(5, 5).empty());
    // Five areas overlap at the eye: four by default, frontmost first.
    EXPECT_EQ(c->HitTest(100, 100), (Names{"Brow", "Iris", "Face", "Cheek"}));
    EXPECT_EQ(c->HitTest(100, 100, 5), (Names{"Brow", "Iris", "Face", "Cheek", "Head"}));
    // The raised hand is hidden at rest: its area does not hit; the lowered one does.
    EXPECT_EQ(c->HitTest(40, 90), (Names{"Head"}));
    EXPECT_EQ(c->HitTest(62, 300), (Names{"Hand", "Body"}));
    c->SetOverride("ArmPose", 1);
    EXPECT_EQ(c->HitTest(40, 90), (Names{"Head", "Hand"}));  // the arm is behind the head
    EXPECT_EQ(c->HitTest(62, 300), (Names{"Body"}));
    // Areas move with their node.
    c->SetOverride("BodyX", 60);
    EXPECT_TRUE(c->HitTest(40, 90).empty());
    EXPECT_EQ(c->HitTest(100, 90), (Names{"Head", "Hand"}));
    double box[4];
    ASSERT_TRUE(c->HitAreaBounds("Hand", box));  // only the visible pose counts
    EXPECT_NEAR(box[0], 85, 1e-4);
    EXPECT_NEAR(box[2], 115, 1e-4);
    EXPECT_EQ(c->HitAreaNames(), (Names{"Head", "Face", "Body", "Hand", "Brow", "Iris", "Cheek"}));
}

}  // namespace
}  // namespace engine::puppet
