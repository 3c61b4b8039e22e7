/*
 * Tests the character controller together with its blink and gaze helpers. The controller tests
 * drive a whole BrainScene: they press and release on the canvas, run frames, and read the result
 * from callback counters, the log or the model's state. The blink and look tests build the helper
 * alone and feed it time steps or a finger position by hand.
 */
#include "src/character/CharacterController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/puppet/Animator.h"
#include "engine/puppet/Character.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Node.h"
#include "tests/src/character/BrainScene.h"

namespace KeltoProject::Controllers::Character {
namespace {

using Strings = std::vector<std::string>;
using Testing::BrainScene;
namespace ui = engine::ui;

// The controller's tap rules with the manager's callbacks replaced by counters.
class TapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        brain.StartOnHome();
        auto& c = *brain.character;
        c.OnTouch = [this](const Strings& names) { touched.push_back(names); };
        c.OnTouchInvaild = [this] { ++invalid; };
    }
    // Down and up each get a frame, so a press lasts its seconds plus one frame: 0 gives 1/60 s,
    // 0.4 gives about 0.417 s.
    void Press(ui::Vec2 at, double seconds) {
        brain.Canvas().Events().PointerDown(at);
        brain.Frame();
        if (seconds > 0) brain.Run(seconds);
        brain.Canvas().Events().PointerUp(at);
        brain.Frame();
    }

    BrainScene brain;
    std::vector<Strings> touched;
    int invalid = 0;
};

TEST_F(TapTest, OnlyAQuickTapOnTheBareCharacterCounts) {
    struct Case {
        const char* name;
        Strings hits;
        double hold;
        bool canTouch;
        bool button;
        int touches;
        int invalids;
    };
    // The limit between a tap and a long press lies between the holds of 0.4 and 0.55 s. A long
    // press beside her is not an invalid touch either, and switching touch off silences both
    // callbacks.
    const Case cases[] = {
        {"quick tap on her", {"Head"}, 0, true, false, 1, 0},
        {"quick tap beside her", {}, 0, true, false, 0, 1},
        {"held a little", {"Body"}, 0.4, true, false, 1, 0},
        {"long press on her", {"Head"}, 0.55, true, false, 0, 0},
        {"long press beside her", {}, 1.0, true, false, 0, 0},
        {"touch off", {"Head"}, 0, false, false, 0, 0},
        {"touch off, beside her", {}, 0, false, false, 0, 0},
        {"a button over her", {"Head"}, 0, true, true, 0, 0},
        {"a button beside her", {}, 0, true, true, 0, 0},
    };
    const ui::Vec2 at{540, 1500};
    for (const auto& c : cases) {
        touched.clear();
        invalid = 0;
        brain.character->hitTestForTests = [&c](ui::Vec2) { return c.hits; };
        brain.character->EnableTouch(c.canTouch);
        int clicks = 0;
        ui::Node* button = nullptr;
        if (c.button) {
            // The canvas centre is (540, 1170) and Pos counts upwards, so -330 puts the button's
            // middle at y = 1170 + 330 = 1500, right under the finger; it covers 1400 to 1600.
            button = &brain.Root().Add("Button").Size({200, 200}).Pos({0, -330});
            button->Image(ui::Color::White()).OnClick([&clicks] { ++clicks; });
            ASSERT_TRUE(brain.character->IsPointerOverUi(at));
        }
        Press(at, c.hold);
        EXPECT_EQ(int(touched.size()), c.touches) << c.name;
        EXPECT_EQ(invalid, c.invalids) << c.name;
        if (!touched.empty()) {
            EXPECT_EQ(touched[0], c.hits) << c.name;
        }
        if (button) {
            EXPECT_EQ(clicks, 1) << c.name << ": the button keeps its tap";
            // Removed so that the next case does not start with a button under the finger.
            button->Destroy();
        }
    }
}

TEST_F(TapTest, AtMostFourAreasAreReported) {
    brain.character->hitTestForTests = [](ui::Vec2) {
        return Strings{"Face", "Head", "Hair", "Body", "HandL"};
    };
    Press({540, 1500}, 0);
    ASSERT_EQ(touched.size(), 1u);
    EXPECT_EQ(touched[0], (Strings{"Face", "Head", "Hair", "Body"}));
}

// OnTouchInvaild is still set from SetUp, so the zero shows that a missing OnTouch alone is enough
// to ignore the tap.
TEST_F(TapTest, WithoutTheManagerATapDoesNothing) {
    brain.character->OnTouch = nullptr;
    brain.character->hitTestForTests = [](ui::Vec2) { return Strings{}; };
    Press({540, 1500}, 0);
    EXPECT_EQ(invalid, 0);  // no touch handler: the tap is not hers to answer
}

// The line holds the number of areas hit, then each name after two spaces. At 0.8 s the press is
// too long for a tap, so the log does not depend on a touch being reported.
TEST_F(TapTest, APressIsLoggedWithWhatItHits) {
    brain.character->hitTestForTests = [](ui::Vec2) { return Strings{"Head", "Face"}; };
    brain.logged.clear();
    Press({540, 1500}, 0.8);
    EXPECT_NE(std::find(brain.logged.begin(), brain.logged.end(), "2  Head  Face"),
              brain.logged.end());
}

TEST_F(TapTest, ARealTapOnHerBodyNamesTheBody) {
    ASSERT_NE(brain.character->Model(), nullptr);
    brain.Run(0.1);
    // The test model's body area lies clear of every other area.
    ui::Node* body = brain.character->Drawables->Find("Body");
    ASSERT_NE(body, nullptr);
    const ui::Rect box = body->WorldRect();
    ASSERT_GT(box.width, 0);
    Press({box.x + box.width / 2, box.y + box.height / 2}, 0);
    ASSERT_EQ(touched.size(), 1u);
    EXPECT_EQ(touched[0], Strings{"Body"});
    // Above her head, at the top of the screen, nothing of her is hit.
    Press({540, 40}, 0);
    EXPECT_EQ(touched.size(), 1u);
    EXPECT_EQ(invalid, 1);
}

TEST_F(TapTest, MotionsSwitchesAndHiding) {
    auto& c = *brain.character;
    // No frame runs between the PlayMotion calls and their checks, so both must take effect at
    // once. With true as its second argument PlayMotion sets a bool of that name in the animator;
    // without it, the motion starts.
    c.PlayMotion("Wave");
    EXPECT_EQ(c.animator->CurrentMotion(), "Wave");
    c.PlayMotion("forceBack", true);
    EXPECT_TRUE(c.animator->GetBool("forceBack"));
    c.EnableRender(false);
    EXPECT_FALSE(c.Drawables->ActiveSelf());
    brain.Run(0.2);  // hidden, she neither draws nor moves
    c.EnableRender(true);
    EXPECT_TRUE(c.Drawables->ActiveSelf());
    c.EnableTouch(false);
    EXPECT_FALSE(c._canTouch);
}

TEST(CharacterControllerVoice, HerMouthMovesWithTheLineAndShutsInItsPause) {
    BrainScene brain;
    brain.StartOnHome();
    brain.Run(1.5);  // the greeting's motion is over
    // Two bright syllables of 0.4 s with a 0.3 s pause between them.
    engine::audio::test::WavBytes wav;
    using engine::audio::test::Join;
    using engine::audio::test::Silence;
    using engine::audio::test::Sine;
    wav.samples = Join(Join(Sine(0.4, 22050, 1, 0.5, 3000), Silence(0.3, 22050, 1)),
                       Sine(0.4, 22050, 1, 0.5, 3000));
    engine::WriteFileAtomically(brain.dir.Path() / "generated" / "voice" / "4001.wav",
                                wav.Bytes());
    brain.voice->Play("4001");
    std::vector<int> shapes;
    // At 60 frames a second the first syllable fills frames 0 to 23, the pause 24 to 41 and the
    // second syllable 42 to 65; the clip ends at 66. The checks keep some frames away from these
    // borders: 30 to 39 for the pause, 50 for the second syllable, 79 for the rest after the line.
    for (int frame = 0; frame < 80; ++frame) {
        brain.Frame();
        shapes.push_back(int(brain.character->Model()->Param("MouthShape")));
    }
    int longest = 0, run = 0;
    for (size_t i = 0; i < 24; ++i) {  // the first syllable
        // Counts the frames in a row that show the same shape: 1, 1, 2 gives runs of 1, 2, 1 and a
        // longest of 2. The limit of 9 frames is 0.15 s.
        run = i > 0 && shapes[i] == shapes[i - 1] ? run + 1 : 1;
        longest = std::max(longest, run);
    }
    EXPECT_LE(longest, 9) << "one shape for " << longest << " frames of a syllable";
    EXPECT_NE(shapes[5], 0);
    for (size_t i = 30; i < 40; ++i) EXPECT_EQ(shapes[i], 0) << "frame " << i;  // the pause
    EXPECT_NE(shapes[50], 0);
    EXPECT_EQ(shapes[79], 0);  // the line is over: her own resting mouth
}

TEST(CharacterControllerLoad, WithoutAModelSheIsAbsentAndTheAppRunsOn) {
    BrainScene::Setup setup;
    setup.withModel = false;
    BrainScene brain(setup);
    brain.StartOnHome();
    auto& c = *brain.character;
    EXPECT_EQ(c.Model(), nullptr);
    EXPECT_EQ(c.animator, nullptr);
    const auto failed = std::count_if(brain.logged.begin(), brain.logged.end(), [](auto& l) {
        return l.find("character not loaded") != std::string::npos;
    });
    EXPECT_EQ(failed, 1);
    int calls = 0;
    c.OnTouch = [&calls](const Strings&) { ++calls; };
    c.OnTouchInvaild = [&calls] { ++calls; };
    // The animator is null here, so the call has to return without using it.
    c.PlayMotion("Wave");
    brain.Canvas().Events().PointerDown({540, 1500});
    brain.Frame();
    brain.Canvas().Events().PointerUp({540, 1500});
    brain.Run(0.5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(c.Drawables->Name(), "Character");
}

TEST(CharacterControllerLayout, SheStandsOverTheMenuBarUnderTwoThirdsHigh) {
    BrainScene brain;
    brain.scene->Start();
    brain.Frame();
    const ui::Rect r = brain.character->Drawables->WorldRect();
    EXPECT_FLOAT_EQ(r.x, 0);
    EXPECT_FLOAT_EQ(r.width, 1080);
    // The bottom tenth stays free: her lower edge is at 2340 * 0.9 = 2106. With a height near 0.63
    // * 2340 = 1474, her upper edge is near 632.
    EXPECT_NEAR(r.y + r.height, 2340 * (1 - 0.10), 0.01);
    EXPECT_NEAR(r.height / 2340, 0.63, 0.005);
}

TEST(EyeAutoBlinkTest, BlinksAtOnceThenAtRandomPauses) {
    EyeAutoBlink blink;
    blink.Seed(3);
    std::vector<float> values;
    blink.Controller = [&values](float v) { values.push_back(v); };
    const float dt = 1.0f / 60;
    // These are 200 s of frames. A blink of 0.31 s and a mean pause of 2.5 s make a cycle of about
    // 2.8 s, so around 70 blinks are expected, well over the 30 asked for below.
    const int frames = 60 * 200;
    for (int i = 0; i < frames; ++i) {
        const size_t before = values.size();
        blink.LateUpdate(dt);
        // The -1 keeps one entry for each frame, so the length of a run times dt is a duration.
        if (values.size() == before) values.push_back(-1);  // nothing written this frame
    }
    ASSERT_GT(values[0], 0) << "the first blink starts in the first frame";

    // Blinks are runs of written frames; pauses are runs of frames with nothing written.
    std::vector<double> blinks, pauses;
    int run = 0;
    // Starts true because the assertion above has shown a write in frame 0. A run is stored when
    // the next one begins, so the one cut off at the end is left out.
    bool inBlink = true;
    float peak = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        const bool writing = values[i] >= 0;
        if (writing != inBlink) {
            (inBlink ? blinks : pauses).push_back(run * dt);
            if (inBlink) {
                // T moves 10 a second, so 1/6 a frame; the frame nearest to shut is at most 1/12
                // away, where the value is still 1 - sin(1/12) = 0.917.
                EXPECT_GT(peak, 0.9f) << "the eyes shut (to within a frame's step)";
                EXPECT_EQ(values[i - 1], 0.0f) << "each blink ends open";
            }
            run = 0;
            peak = 0;
            inBlink = writing;
        }
        if (writing) peak = std::max(peak, values[i]);
        ++run;
    }
    ASSERT_GT(blinks.size(), 30u);
    ASSERT_GT(pauses.size(), 30u);
    // T runs from -pi/2 to pi/2 at 10 a second, which takes 0.314 s, about 19 frames.
    const double blinkLength = std::numbers::pi / 10;
    for (double b : blinks) EXPECT_NEAR(b, blinkLength, 2.5 * dt);
    double shortest = 10, longest = 0;
    for (double p : pauses) {
        EXPECT_GE(p, 0.5 - 2 * dt);
        EXPECT_LE(p, 4.5 + 2 * dt);
        shortest = std::min(shortest, p);
        longest = std::max(longest, p);
    }
    // Uniform over 0.5..4.5: sixty pauses all but surely spread over most of it.
    EXPECT_LT(shortest, 1.5);
    EXPECT_GT(longest, 3.5);
}

TEST(EyeAutoBlinkTest, NothingHappensWithoutTheController) {
    EyeAutoBlink blink;
    blink.LateUpdate(1.0f);
    // A whole second passes, yet no blink begins: without a Controller, time does not count.
    EXPECT_EQ(blink.T, 0);
    EXPECT_EQ(blink.CurrentPhase, EyeAutoBlink::Phase::Idling);
}

// T moves by 10 times dt, and the value written is 1 - |sin T|: 0 when open, 1 when shut at T = 0.
// The steps bring T to -1.471, -0.071, 0.129, 1.529 and 1.629, and the phase changes as T passes 0
// and pi/2 = 1.571.
TEST(EyeAutoBlinkTest, PhasesFollowTheSine) {
    EyeAutoBlink blink;
    std::vector<float> values;
    blink.Controller = [&values](float v) { values.push_back(v); };
    blink.LateUpdate(0.01f);  // starts: T = -pi/2 + 0.1
    EXPECT_EQ(blink.CurrentPhase, EyeAutoBlink::Phase::ClosingEyes);
    EXPECT_NEAR(blink.T, -std::numbers::pi / 2 + 0.1, 1e-5);
    EXPECT_NEAR(values.back(), 1 - std::cos(0.1), 1e-5);
    blink.LateUpdate(0.14f);  // T = -0.07: still closing
    EXPECT_EQ(blink.CurrentPhase, EyeAutoBlink::Phase::ClosingEyes);
    EXPECT_NEAR(values.back(), 1 - std::sin(0.0708), 1e-3);
    blink.LateUpdate(0.02f);  // T = 0.13: past shut
    EXPECT_EQ(blink.CurrentPhase, EyeAutoBlink::Phase::OpeningEyes);
    blink.LateUpdate(0.14f);  // T = 1.53: still opening
    EXPECT_EQ(blink.CurrentPhase, EyeAutoBlink::Phase::OpeningEyes);
    blink.LateUpdate(0.01f);  // T = 1.63: past open
    EXPECT_EQ(blink.CurrentPhase, EyeAutoBlink::Phase::Idling);
    EXPECT_EQ(values.back(), 0.0f);
    // Once the blink has ended, T is no longer an angle but the length of the next pause, drawn
    // from 0.5 to 4.5.
    EXPECT_GE(blink.T, 0.5f);
    EXPECT_LE(blink.T, 4.5f);
    blink.Reset();
    EXPECT_EQ(blink.T, 0);
}

TEST(LookTargetTest, TheFingerInHerViewScaledToMinusOneToOne) {
    ui::Canvas canvas(2340);
    // Anchors count from the bottom, so this is the lower half of the 1080 by 2340 canvas: y from
    // 1170 to 2340 on the screen.
    auto& node = canvas.Root().Add("Character").Anchor({0, 0}, {1, 0.5f}).Offsets({0, 0}, {0, 0});
    LookTarget look;
    look.CharacterCamera = &node;
    struct Case {
        bool held;
        ui::Vec2 finger;
        float x, y;
    };
    // The expected x is 2 * finger.x / 1080 - 1, and y is 2 * (2340 - finger.y) / 1170 - 1.3. The
    // middle, 1755, gives 1 - 1.3 = -0.3, and a finger at y = 0 gives 4 - 1.3 = 2.7.
    const Case cases[] = {
        {false, {540, 1755}, 0, 0},      // not held: straight ahead
        {true, {540, 1755}, 0, -0.3f},   // the middle of her view
        {true, {0, 1170}, -1, 0.7f},     // her view's top-left corner
        {true, {1080, 2340}, 1, -1.3f},  // bottom-right
        {true, {540, 0}, 0, 2.7f},       // far above her view: not clamped here
    };
    for (const auto& c : cases) {
        look.pointerHeld = c.held;
        look.pointerPosition = c.finger;
        const auto p = look.GetPosition();
        EXPECT_NEAR(p[0], c.x, 1e-4) << c.finger.x << "," << c.finger.y;
        EXPECT_NEAR(p[1], c.y, 1e-4) << c.finger.x << "," << c.finger.y;
        EXPECT_EQ(p[2], c.held ? -1.0f : 0.0f);
        EXPECT_TRUE(look.IsActive());
    }
}

}  // namespace
}  // namespace KeltoProject::Controllers::Character
