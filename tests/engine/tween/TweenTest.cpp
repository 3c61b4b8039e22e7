/*
 * Checks tween timing, looping, killing and target lifetime by stepping frames by hand and reading
 * the results off real canvas nodes. Factories such as Fade and Move are not handed a runner, so
 * one has to exist before they are called, and the fixture owns it. Step advances engine time and
 * then ticks the runner, and Run repeats Step, so no real clock is involved. Two tests do without
 * the fixture: in one a Scene drives the runner, in the other there is no runner and making a
 * tween throws.
 */
#include <gtest/gtest.h>

#include "engine/base/Scene.h"
#include "engine/base/Time.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

namespace engine::tween {
namespace {

// Frames as the scene runs them: engine time advances, then the runner ticks.
class TweenTest : public ::testing::Test {
  protected:
    // Time is static state that outlives a test; without the reset, seconds from an earlier test
    // would carry over.
    void SetUp() override { Time::Reset(); }
    void Step(double dt) {
        // Has to come before the tick: a tween ignores ticks of the frame it was made in, so
        // without a new frame it would not move.
        Time::BeginFrame(dt);
        runner.Tick(dt);
    }
    void Run(double seconds, double dt = 1.0 / 60) {
        // The 1e-9 absorbs rounding in the summed steps: if thirty steps of 1/60 add up to
        // slightly under 0.5, Run(0.5) still stops there instead of taking a thirty-first.
        const double end = Time::Seconds() + seconds - 1e-9;
        while (Time::Seconds() < end) Step(dt);
    }

    TweenRunner runner;
    ui::Canvas canvas{2340};
    ui::Node& node = canvas.Root().Add("N");
};

TEST_F(TweenTest, FadeReachesItsValueAfterItsDuration) {
    ui::CanvasGroup& g = node.Group();
    g.SetAlpha(0);
    int completes = 0;
    auto fade = Fade(g, 1, 0.2f);
    fade->SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    // Linear progress is elapsed time over duration: 0.1 / 0.2 gives 0.5, and the next step makes
    // it 0.15 / 0.2 = 0.75.
    Step(0.1);
    EXPECT_NEAR(g.Alpha(), 0.5f, 1e-5);
    Step(0.05);
    EXPECT_NEAR(g.Alpha(), 0.75f, 1e-5);
    EXPECT_TRUE(fade->IsPlaying());
    Step(0.1);  // past the end: clamped, completed once
    EXPECT_FLOAT_EQ(g.Alpha(), 1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(fade->IsActive());
    // One more tick shows that a finished tween neither fires its callback again nor stays in the
    // runner's count.
    Step(0.1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(TweenTest, ATweenMadeInAFrameStartsInTheNext) {
    Step(1.0 / 60);  // a frame is running
    node.Pos({0, 0});
    auto move = Move(node, {100, 0}, 0.5f);
    move->SetEase(Ease::Linear);
    runner.Tick(Time::DeltaTime());  // the same frame's tick leaves it alone
    EXPECT_EQ(node.AnchoredPosition().x, 0);
    // Only these 0.25 seconds count, so the tween is at 0.25 / 0.5, half of the 100 units.
    Run(0.25);
    EXPECT_NEAR(node.AnchoredPosition().x, 50, 1e-3);
    Run(0.25);
    EXPECT_NEAR(node.AnchoredPosition().x, 100, 1e-3);
    EXPECT_TRUE(move->IsComplete());
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStartsAfterItsDelay) {
    node.Pos({0, 0});
    auto move = MoveX(node, 100, 1);
    move->SetEase(Ease::Linear).SetDelay(0.5f);
    node.Pos({50, 7});  // moved before the tween began: it starts from 50, y kept
    // Uses up the delay exactly, so x is still 50. Half of the one-second move later it is 50 +
    // (100 - 50) / 2 = 75.
    Run(0.5);
    EXPECT_NEAR(node.AnchoredPosition().x, 50, 1e-3);
    Run(0.5);
    EXPECT_NEAR(node.AnchoredPosition().x, 75, 1e-3);
    EXPECT_EQ(node.AnchoredPosition().y, 7);
}

TEST_F(TweenTest, ZeroDurationAppliesOnTheFirstFrame) {
    ui::CanvasGroup& g = node.Group();
    bool done = false;
    Fade(g, 0, 0)->OnComplete([&] { done = true; });
    // Making the tween changes nothing yet, even with no duration; the value and the callback both
    // wait for the first tick.
    EXPECT_FLOAT_EQ(g.Alpha(), 1);
    Step(1.0 / 60);
    EXPECT_FLOAT_EQ(g.Alpha(), 0);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, KillStopsAndKillWithCompleteJumpsToTheEnd) {
    ui::Image& image = node.Ensure<ui::Image>();
    image.SetColor(ui::Color::Black());
    int completes = 0, kills = 0;
    auto tint = ColorTo(image, ui::Color::White(), 1);
    tint->SetEase(Ease::Linear).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Run(0.5);
    tint->Kill();
    // Remembers the colour at the kill, so that the next half second can show it frozen there. A
    // plain kill fires OnKill but not OnComplete.
    const ui::Color halfway = image.GetColor();
    EXPECT_NEAR(halfway.r, 0.5f, 0.02f);
    Run(0.5);
    EXPECT_EQ(image.GetColor(), halfway);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    tint->Kill();  // again: nothing
    EXPECT_EQ(kills, 1);

    auto scale = Scale(node, 2, 1);
    Step(0.1);
    // The return value is the number of tweens killed. With true the scale jumps to its end value
    // and reports itself complete.
    EXPECT_EQ(Kill(&node, true), 1);  // by target, completing
    EXPECT_EQ(node.LocalScale(), (ui::Vec2{2, 2}));
    EXPECT_TRUE(scale->IsComplete());
}

// Samples two one-second loops at 0.5, 1.5 and 2.5 seconds, away from the loop boundaries where
// rounding could pick either side. In the second loop Restart runs from 0 to 100 again, Yoyo runs
// from 100 back to 0, and Incremental carries on from 100 to 200.
TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    struct Case {
        LoopType type;
        float atHalf, atOneAndHalf, atEnd;
    };
    const Case cases[] = {
        {LoopType::Restart, 50, 50, 100},
        {LoopType::Yoyo, 50, 50, 0},
        {LoopType::Incremental, 50, 150, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The cases share one node, so each has to undo where the previous one left it.
        node.Pos({0, 0});
        int steps = 0;
        auto move = MoveX(node, 100, 1);
        move->SetEase(Ease::Linear).SetLoops(2, c.type).OnStepComplete([&] { ++steps; });
        Run(0.5);
        EXPECT_NEAR(node.AnchoredPosition().x, c.atHalf, 1e-3);
        Run(1);
        EXPECT_NEAR(node.AnchoredPosition().x, c.atOneAndHalf, 1e-3);
        Run(1);
        EXPECT_NEAR(node.AnchoredPosition().x, c.atEnd, 1e-3);
        // The step callback fires at the end of each loop, the last one included.
        EXPECT_EQ(steps, 2);
        EXPECT_TRUE(move->IsComplete());
    }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
    auto spin = Rotate(node, -360, 1);
    spin->SetEase(Ease::Linear).SetLoops(-1);
    // 205 frames of 0.05 make ten full turns and a quarter, so the angle is a quarter of -360.
    Run(10.25, 0.05);
    EXPECT_NEAR(node.Rotation(), -90, 1e-2);
    EXPECT_TRUE(spin->IsPlaying());
    spin->Complete();  // ends the current run
    // The end angle stays -360 and is not wrapped round to 0.
    EXPECT_NEAR(node.Rotation(), -360, 1e-3);
    EXPECT_FALSE(spin->IsActive());
}

TEST_F(TweenTest, TweensDieQuietlyWithTheirNode) {
    ui::Node& doomed = canvas.Root().Add("Doomed");
    auto fade = Fade(doomed.Group(), 0, 1);
    Run(0.2);
    // The tween still has 0.8 seconds to go; the following ticks have to drop it without touching
    // the destroyed group.
    doomed.Destroy();
    Run(0.2);
    EXPECT_FALSE(fade->IsActive());
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(TweenTest, ValueAndPause) {
    float seen = -1;
    auto value = Value(10, 20, 1, [&](float v) { seen = v; });
    value->SetEase(Ease::Linear);
    Run(0.5);
    EXPECT_NEAR(seen, 15, 1e-3);
    value->Pause();
    // Paused time does not count: after Play the tween still needs its remaining half second to
    // reach 20.
    Run(0.5);
    EXPECT_NEAR(seen, 15, 1e-3);
    value->Play();
    Run(0.5);
    EXPECT_NEAR(seen, 20, 1e-3);
}

TEST_F(TweenTest, CustomCurvesShapeTheWay) {
    node.Pos({0, 0});
    // The curve maps progress from 0 to 1 onto the share of the way covered. It returns exactly 0
    // or 1 here, which is why the checks can compare x exactly.
    MoveX(node, 100, 1)->SetEase([](float t) { return t < 0.5f ? 0.0f : 1.0f; });
    Run(0.4);
    EXPECT_EQ(node.AnchoredPosition().x, 0);
    Run(0.2);
    EXPECT_EQ(node.AnchoredPosition().x, 100);
}

// In a scene the runner moves tweens in LateUpdate, on engine time.
TEST(TweenScene, TheSceneRunsTweensOnEngineTime) {
    Time::Reset();
    Scene scene;
    scene.Add<TweenRunner>();
    auto& ui = scene.Add<ui::UiSystem>(2340.0f);
    scene.Start();
    ui::Node& toast = ui.GetCanvas().Root().Add("Toast");
    toast.Group().SetAlpha(0);
    Fade(toast.Group(), 1, 0.2f)->SetEase(Ease::Linear);
    // Six frames of 1/60 are 0.1 seconds, half of the fade; the second six finish it.
    for (int i = 0; i < 6; ++i) scene.Frame(1.0 / 60);
    EXPECT_NEAR(toast.Group().Alpha(), 0.5f, 1e-4);
    for (int i = 0; i < 6; ++i) scene.Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(toast.Group().Alpha(), 1);
    EXPECT_EQ(ui::UiSystem::GetInstance(), &ui);
}

// Runners made by other tests in the same process are destroyed by now and must not be found here.
TEST(TweenRunnerMissing, MakingATweenWithoutARunnerThrows) {
    ui::Canvas canvas(100);
    EXPECT_THROW(Move(canvas.Root().Add("N"), {1, 1}, 1), std::logic_error);
}

}  // namespace
}  // namespace engine::tween
