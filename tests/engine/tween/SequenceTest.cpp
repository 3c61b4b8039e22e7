/*
 * Plays tween sequences frame by frame and checks node values at chosen times. Tests never hand a
 * sequence to the runner: creating one is enough for the fixture's runner to count and tick it.
 * Eases are made linear so that expected values follow by simple proportion.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Time.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::tween {
namespace {

class SequenceTest : public ::testing::Test {
  protected:
    // The clock is global, so it would otherwise carry over from the test before.
    void SetUp() override { Time::Reset(); }
    // Runs whole frames until the span has passed. The small slack keeps rounding in the summed
    // steps from adding one frame too many.
    void Run(double seconds, double dt = 1.0 / 60) {
        const double end = Time::Seconds() + seconds - 1e-9;
        while (Time::Seconds() < end) {
            // The clock moves before the tick, so callbacks that read it see the current frame's
            // time.
            Time::BeginFrame(dt);
            runner.Tick(dt);
        }
    }
    // Returns the same tween with its concrete type, so the call can be nested inside Append or
    // Join.
    template <class T>
    std::shared_ptr<T> Linear(std::shared_ptr<T> t) {
        t->SetEase(Ease::Linear);
        return t;
    }

    TweenRunner runner;
    ui::Canvas canvas{2340};
    // Bound to a node of canvas, so it must be declared after it.
    ui::Node& node = canvas.Root().Add("N");
};

TEST_F(SequenceTest, AppendJoinInsertAndCallbacksKeepTheirTimes) {
    std::vector<std::string> log;
    ui::CanvasGroup& g = node.Group();
    g.SetAlpha(0);
    // The move spans 0 to 1 with the fade beside it from 0 to 0.5. The inserted move spans 0.25 to
    // 0.75 and leaves the end alone, so the interval runs from 1 to 1.5.
    auto seq = Sequence::Create();
    seq->AppendCallback(
           [&] { log.push_back("start@" + std::to_string(int(Time::Seconds() * 100 + 0.5))); })
        .Append(Linear(MoveX(node, 100, 1)))
        .Join(Linear(Fade(g, 1, 0.5f)))
        .AppendCallback(
            [&] { log.push_back("moved@" + std::to_string(int(Time::Seconds() * 100 + 0.5))); })
        .Insert(0.25f, Linear(MoveY(node, 40, 0.5f)))
        .AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back("end"); });
    seq->OnComplete([&] { log.push_back("complete"); });
    EXPECT_FLOAT_EQ(seq->Duration(), 1.5f);
    // Made at time 0, it plays from the first frame (0.05): timeline time = engine time.

    Run(0.5, 0.05);
    // At 0.5 the x move is half done, and the y move has run 0.25 of its 0.5 seconds: 20 of 40.
    EXPECT_NEAR(node.AnchoredPosition().x, 50, 1e-3);
    EXPECT_NEAR(g.Alpha(), 1, 1e-5);                   // joined: ran with the move
    EXPECT_NEAR(node.AnchoredPosition().y, 20, 1e-3);  // inserted at 0.25
    Run(0.55, 0.05);
    EXPECT_NEAR(node.AnchoredPosition().x, 100, 1e-3);
    EXPECT_NEAR(node.AnchoredPosition().y, 40, 1e-3);
    // Times are logged in hundredths, so the first frame at 0.05 gives 5.
    EXPECT_EQ(log, (std::vector<std::string>{"start@5", "moved@100"}));
    Run(0.5, 0.05);
    EXPECT_EQ(log, (std::vector<std::string>{"start@5", "moved@100", "end", "complete"}));
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(SequenceTest, SpinnerTurnsClockwiseOncePerSecondForever) {
    // Two half turns at constant speed, repeated: the loading overlay's spinner.
    auto spin = Sequence::Create();
    // The second half ends at -360, which looks the same as 0, so the jump back at each loop
    // cannot be seen.
    spin->Append(Linear(Rotate(node, -180, 0.5f))).Append(Linear(Rotate(node, -360, 0.5f)));
    spin->SetLoops(-1);
    const struct {
        double at;
        float rotation;
    } points[] = {{0.25, -90}, {0.75, -270}, {1.25, -90}, {1.75, -270}, {3.5, -180}};
    // Run takes a span, not a time, so the previous point is subtracted.
    double now = 0;
    for (const auto& p : points) {
        Run(p.at - now, 0.05);
        now = p.at;
        EXPECT_NEAR(node.Rotation(), p.rotation, 0.01) << "at " << p.at;
    }
    // Killing it and putting the spinner upright, as hiding the overlay does.
    spin->Kill();
    node.Rotate(0);
    // A tween still running would turn the node away from 0 again.
    Run(0.5);
    EXPECT_EQ(node.Rotation(), 0);
}

TEST_F(SequenceTest, RestartPutsEarlierValuesBackInOrder) {
    // Two moves of the same value: after a restart the first one's start wins, not the second's.
    node.Pos({0, 0});
    auto seq = Sequence::Create();
    seq->Append(Linear(MoveX(node, 10, 1))).Append(Linear(MoveX(node, 30, 1)));
    seq->SetLoops(2);
    Run(2.1, 0.1);
    // 0.1 into the second loop the first move gives 1. Had the second move's start of 10 won, x
    // would not be back near 0.
    EXPECT_NEAR(node.AnchoredPosition().x, 1, 1e-3);
    Run(1.0, 0.1);
    // At 3.1 the second move is a tenth of the way from 10 to 30.
    EXPECT_NEAR(node.AnchoredPosition().x, 12, 1e-3);
    Run(1.0, 0.1);
    EXPECT_NEAR(node.AnchoredPosition().x, 30, 1e-3);
    EXPECT_TRUE(seq->IsComplete());
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards) {
    node.Pos({0, 0});
    auto seq = Sequence::Create();
    seq->Append(Linear(MoveX(node, 100, 1))).Append(Linear(MoveY(node, 50, 1)));
    seq->SetLoops(2, LoopType::Yoyo);
    Run(2.5, 0.1);  // half way back through the second move
    // 2.5 seconds in, the timeline has run back to 1.5: the y move is at half and the x move still
    // at its end.
    EXPECT_NEAR(node.AnchoredPosition().x, 100, 1e-3);
    EXPECT_NEAR(node.AnchoredPosition().y, 25, 1e-3);
    Run(1.5, 0.1);
    EXPECT_NEAR(node.AnchoredPosition().x, 0, 1e-3);
    EXPECT_NEAR(node.AnchoredPosition().y, 0, 1e-3);
}

TEST_F(SequenceTest, ATweenAlreadyInASequenceCannotJoinAnother) {
    auto move = MoveX(node, 1, 1);
    auto a = Sequence::Create();
    a->Append(move);
    auto b = Sequence::Create();
    // The refusal must leave the move with its first owner, so the count below stays at two.
    EXPECT_THROW(b->Append(move), std::logic_error);
    EXPECT_EQ(runner.ActiveCount(), 2u);  // the two sequences; the move plays inside a
}

}  // namespace
}  // namespace engine::tween
