#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ScrollMotion.h"

namespace engine::ui {
namespace {

TEST(ScrollMotionTest, AnimationEasesOutAndHandsBackItsCompletion) {
    ScrollMotion motion;
    motion.SetPosition(10);
    motion.SetVelocity(500);
    int completed = 0;
    motion.StartAnimation(20, 1, [&] { ++completed; });
    EXPECT_TRUE(motion.IsAnimating());
    EXPECT_EQ(motion.Velocity(), 0);  // a move to a target replaces any glide

    ScrollMotion::Step step = motion.StepAnimation(0.5f);
    EXPECT_FLOAT_EQ(step.position, 10 + 10 * 0.875f);  // out-cubic: most of the way at half time
    EXPECT_FALSE(step.finished);
    step = motion.StepAnimation(0.75f);  // overshooting time ends exactly at the target
    EXPECT_FLOAT_EQ(step.position, 20);
    EXPECT_TRUE(step.finished);

    auto done = motion.FinishAnimation();
    EXPECT_FALSE(motion.IsAnimating());
    EXPECT_EQ(completed, 0);  // the owner calls it once it has applied the last position
    ASSERT_TRUE(done);
    done();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(motion.FinishAnimation());
}

TEST(ScrollMotionTest, DragFollowsThePointerAndMeasuresItsSpeed) {
    ScrollMotion motion;
    motion.SetPosition(100);
    motion.StartAnimation(0, 1, {});
    motion.BeginDrag({50, 300});
    EXPECT_TRUE(motion.IsDragging());
    EXPECT_FALSE(motion.IsAnimating());  // a touch stops a running move
    // Pushing the content up (pointer y falls) scrolls on; spans scale the units.
    EXPECT_FLOAT_EQ(motion.DragTarget({50, 260}, ScrollAxis::Vertical), 140);
    EXPECT_FLOAT_EQ(motion.DragTarget({50, 260}, ScrollAxis::Vertical, 20), 102);
    EXPECT_FLOAT_EQ(motion.DragTarget({10, 300}, ScrollAxis::Horizontal), 140);

    // A steady 600 units a second: the smoothed speed closes in on it.
    for (int i = 1; i <= 60; ++i) {
        motion.SetPosition(100 + 10.0f * static_cast<float>(i));
        motion.TrackDragVelocity(1.0f / 60);
    }
    EXPECT_NEAR(motion.Velocity(), 600, 1);

    EXPECT_TRUE(motion.StopDrag());
    EXPECT_FALSE(motion.StopDrag());
}

TEST(ScrollMotionTest, GlideSlowsByTheRateAndStopsUnderTheFloor) {
    ScrollMotion motion;
    motion.SetPosition(0);
    motion.SetVelocity(100);
    EXPECT_FLOAT_EQ(motion.Glide(0.25f, 0.5f), 25);  // half of the velocity is left
    EXPECT_FLOAT_EQ(motion.Velocity(), 50);

    motion.SetVelocity(-1.5f);
    EXPECT_FLOAT_EQ(motion.Glide(0.5f, 1, 1), 0);  // 0.75 is below the floor: at rest
    EXPECT_EQ(motion.Velocity(), 0);
}

TEST(ScrollMotionTest, WheelPauseWaitsThenEndsOnce) {
    ScrollMotion motion;
    EXPECT_EQ(motion.CountWheelPause(0.1f), WheelPause::None);
    motion.PauseForWheel();
    EXPECT_EQ(motion.CountWheelPause(0.1f), WheelPause::Waiting);
    EXPECT_EQ(motion.CountWheelPause(0.1f), WheelPause::Ended);
    EXPECT_EQ(motion.CountWheelPause(0.1f), WheelPause::None);
}

TEST(ScrollMotionTest, ElasticEndsFollowLessTheFurtherTheyArePulled) {
    EXPECT_FLOAT_EQ(ScrollMotion::Elastic(50, 100, 200), 50);  // inside: untouched
    EXPECT_GT(ScrollMotion::Elastic(110, 100, 200), 100);
    EXPECT_LT(ScrollMotion::Elastic(110, 100, 200), 110);
    float last = 0;
    for (float over : {10.0f, 100.0f, 1000.0f, 100000.0f}) {
        const float past = ScrollMotion::Elastic(over, 0, 200);  // past an end at 0
        EXPECT_GT(past, last);
        EXPECT_LT(past, over);
        EXPECT_LT(past, 200);  // never past the range
        // The same pull at the start.
        EXPECT_FLOAT_EQ(ScrollMotion::Elastic(-over, 0, 200), -past);
        last = past;
    }
}

}  // namespace
}  // namespace engine::ui
