/*
 * Checks when coroutines started on a component run, resume, stop and fail within a scene's
 * frames. StartRoutine runs the first step at once; later steps run inside Scene::Frame, at a
 * place set by what the routine awaited. The small coroutines at the top log their progress with
 * frame numbers, and the tests compare that log or a recorded frame. Flags set by a destructor
 * show when a coroutine's frame is freed.
 */
#include "engine/base/Routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/base/Scene.h"
#include "engine/base/Time.h"
#include "tests/engine/base/Probe.h"

namespace engine {
namespace {

using test::At;
using test::EventLog;
using test::Probe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Not exact in binary, so sums of it carry rounding error; the tests still expect waits to end on
// an exact frame.
constexpr double FrameTime = 1.0 / 60;

// Sets a flag when the routine's frame is destroyed.
struct FrameSentinel {
    // Must point at something that outlives the coroutine, because it is written while the frame
    // is being torn down.
    bool* destroyed;
    ~FrameSentinel() { *destroyed = true; }
};

// Coroutine parameters are copied into the frame, but only the pointer is copied here, so the
// caller's variable has to live until the routine ends or is stopped.
Routine WaitThenRecord(double seconds, int64_t* resumedFrame) {
    co_await Wait(seconds);
    *resumedFrame = Time::FrameCount();
}

Routine Steps(EventLog* log) {
    log->push_back(At("begin"));
    co_await NextFrame();
    log->push_back(At("next"));
    co_await EndOfFrame();
    log->push_back(At("end of frame"));
}

Routine WaitUntil(const bool* flag, EventLog* log) {
    co_await Until([flag] { return *flag; });
    log->push_back(At("until"));
}

Routine Child(double seconds, EventLog* log) {
    log->push_back(At("child begin"));
    // With 0 seconds the child never suspends, which covers a nested routine that ends within its
    // first step.
    if (seconds > 0) co_await Wait(seconds);
    log->push_back(At("child end"));
}

Routine Parent(double childSeconds, EventLog* log) {
    log->push_back(At("parent begin"));
    co_await Child(childSeconds, log);
    log->push_back(At("parent after child"));
    co_await NextFrame();
    log->push_back(At("parent end"));
}

Routine Grandparent(EventLog* log) {
    co_await Parent(FrameTime * 2, log);
    log->push_back(At("grandparent end"));
}

Routine Throws(int framesFirst) {
    // With framesFirst 0 the exception leaves the very first step, inside StartRoutine; with 2 it
    // is thrown in the second frame after the start.
    for (int i = 0; i < framesFirst; ++i) co_await NextFrame();
    throw std::runtime_error("routine failed");
}

Routine CatchesChild(EventLog* log) {
    try {
        co_await Throws(1);
    } catch (const std::runtime_error& e) {
        log->push_back(At(std::string("caught ") + e.what()));
    }
}

Routine AwaitsEmpty(EventLog* log) {
    // A default-constructed Routine has no coroutine behind it; awaiting it continues straight
    // away.
    co_await Routine();
    log->push_back(At("after empty"));
}

Routine Guarded(bool* frameDestroyed, EventLog* log) {
    FrameSentinel sentinel{frameDestroyed};
    // The loop has no exit, so the sentinel can fire only when the suspended frame is destroyed
    // from outside.
    for (;;) {
        co_await NextFrame();
        log->push_back(At("tick"));
    }
}

Routine StopsItself(Component* owner, RoutineHandle* self, EventLog* log) {
    // The caller stores the handle only after StartRoutine returns, so in the first step *self
    // would still be empty. Waiting one frame makes it usable.
    co_await NextFrame();
    log->push_back(At("stopping"));
    owner->StopRoutine(*self);
    // Stopping does not cut the running step short: it goes on to the next co_await and is not
    // resumed after that.
    log->push_back(At("still in the step"));
    co_await NextFrame();
    log->push_back(At("resumed after stop"));
}

Routine DestroysOwner(Component* owner, bool waitFirst, bool* frameDestroyed, EventLog* log) {
    FrameSentinel sentinel{frameDestroyed};
    if (waitFirst) co_await NextFrame();
    // The routine is running while its owner is destroyed, so its frame must last at least until
    // this step suspends.
    owner->GetScene().Destroy(*owner);
    log->push_back(At("destroy asked"));
    co_await NextFrame();
    log->push_back(At("resumed after destroy"));
}

class RoutineTest : public ::testing::Test {
protected:
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) scene.Frame(FrameTime);
    }

    // Declaration order matters: members are destroyed in reverse, so the scene goes first and its
    // probe can still write "destroy" to the log.
    EventLog log;
    Scene scene;
    Probe& probe = scene.Add<Probe>("probe", log);
};

TEST_F(RoutineTest, WaitResumesOnTheExactFrame) {
    struct Case {
        double seconds;
        int framesBeforeStart;
        int64_t framesAfterStart;
    };
    // For {1.0, 7, 60} the loop below stops at frame 66 with nothing recorded, and the next frame,
    // 67, resumes the routine. A wait of 0 still gives up the current step: {0.0, 5, 1} resumes on
    // frame 6.
    const Case cases[] = {{1.0, 0, 60}, {1.0, 7, 60}, {0.5, 3, 30}, {2.0, 0, 120}, {0.0, 5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.seconds << " s after frame " << c.framesBeforeStart);
        Scene fresh;  // engine time starts over
        Probe& owner = fresh.Add<Probe>("owner", log);
        for (int i = 0; i < c.framesBeforeStart; ++i) fresh.Frame(FrameTime);
        // No frame has the number -1, so it stands for "not resumed yet".
        int64_t resumed = -1;
        owner.StartRoutine(WaitThenRecord(c.seconds, &resumed));
        for (int64_t i = 1; i < c.framesAfterStart; ++i) fresh.Frame(FrameTime);
        EXPECT_EQ(resumed, -1) << "resumed a frame early";
        fresh.Frame(FrameTime);
        EXPECT_EQ(resumed, c.framesBeforeStart + c.framesAfterStart);
    }
}

TEST_F(RoutineTest, WaitStartedInsideAFrameCountsFromThatFrame) {
    int64_t resumed = -1;
    // The start hook runs in frame 1, so a one-second wait ends on frame 1 + 60 = 61.
    probe.onStart = [&](Probe& p) { p.StartRoutine(WaitThenRecord(1.0, &resumed)); };
    Step(60);  // started on frame 1
    EXPECT_EQ(resumed, -1);
    Step(1);
    EXPECT_EQ(resumed, 61);
}

TEST_F(RoutineTest, NextFrameAndEndOfFrameKeepTheirPlaceInTheFrame) {
    probe.logFrames = true;
    scene.OnRender = [&] { log.push_back(At("render")); };
    probe.onUpdate = [&](Probe& p) {
        // Started during Update of frame 2, so "begin@2" lands between that frame's Update and
        // LateUpdate.
        if (Time::FrameCount() == 2) p.StartRoutine(Steps(&log));
    };
    Step(3);
    // NextFrame resumes after Update and before LateUpdate. EndOfFrame, awaited at that point in
    // frame 3, resumes in the same frame once rendering is done.
    EXPECT_THAT(log, ElementsAre("probe awake@0", "probe start@1", "probe update@1", "probe late@1",
                                 "render@1", "probe update@2", "begin@2", "probe late@2", "render@2",
                                 "probe update@3", "next@3", "probe late@3", "render@3",
                                 "end of frame@3"));
}

TEST_F(RoutineTest, UntilWaitsForThePredicate) {
    bool flag = false;
    const RoutineHandle handle = probe.StartRoutine(WaitUntil(&flag, &log));
    Step(3);
    EXPECT_THAT(log, ElementsAre("probe awake@0", "probe start@1"));
    EXPECT_TRUE(probe.IsRoutineRunning(handle));
    // Set between frames 3 and 4, so the predicate is first seen true in frame 4.
    flag = true;
    Step(1);
    EXPECT_THAT(log, ElementsAre("probe awake@0", "probe start@1", "until@4"));
    EXPECT_FALSE(probe.IsRoutineRunning(handle));
}

TEST_F(RoutineTest, UntilAlreadyTrueDoesNotSuspend) {
    const bool flag = true;
    const RoutineHandle handle = probe.StartRoutine(WaitUntil(&flag, &log));
    EXPECT_THAT(log, ElementsAre("probe awake@0", "until@0"));
    EXPECT_FALSE(handle);  // finished within the start
}

TEST_F(RoutineTest, AwaitingARoutineRunsItAsANestedStep) {
    log.clear();
    probe.StartRoutine(Parent(0.5, &log));
    // Half a second is 30 frames. The parent goes on in the very frame its child ends, and its own
    // NextFrame then brings it to 31.
    Step(31);
    // The routine was started before any frame, so its first step comes ahead of the component's
    // Start.
    EXPECT_THAT(log, ElementsAre("parent begin@0", "child begin@0", "probe start@1", "child end@30",
                                 "parent after child@30", "parent end@31"));
}

TEST_F(RoutineTest, NestedRoutinesThatNeverWaitOrNestDeeper) {
    log.clear();
    probe.StartRoutine(Parent(0, &log));
    EXPECT_THAT(log, ElementsAre("parent begin@0", "child begin@0", "child end@0",
                                 "parent after child@0"));
    // The first Parent is still waiting on NextFrame, which is why its "parent end@1" appears in
    // the list below.
    log.clear();
    probe.StartRoutine(Grandparent(&log));
    probe.StartRoutine(AwaitsEmpty(&log));
    // The innermost child waits two frames and ends on 2, its parent ends on 3, and the
    // grandparent finishes in that same frame: leaving a level of nesting costs no extra frame.
    Step(4);
    EXPECT_THAT(log, ElementsAre("parent begin@0", "child begin@0", "after empty@0", "probe start@1",
                                 "parent end@1", "child end@2", "parent after child@2",
                                 "parent end@3", "grandparent end@3"));
}

TEST_F(RoutineTest, RoutineThatStopsItselfNeverResumes) {
    // Declared before the start because the coroutine takes its address.
    RoutineHandle handle;
    handle = probe.StartRoutine(StopsItself(&probe, &handle, &log));
    ASSERT_TRUE(handle);
    log.clear();
    Step(5);
    EXPECT_THAT(log, ElementsAre("probe start@1", "stopping@1", "still in the step@1"));
}

TEST_F(RoutineTest, StoppedRoutineNeverResumesAndItsFrameGoes) {
    bool frameDestroyed = false;
    const RoutineHandle handle = probe.StartRoutine(Guarded(&frameDestroyed, &log));
    Step(2);
    RoutineHandle copy = handle;  // stopping through any copy stops it
    probe.StopRoutine(copy);
    // StopRoutine empties the handle it is given. The original is untouched but now refers to a
    // routine that no longer runs.
    EXPECT_FALSE(copy);
    EXPECT_FALSE(probe.IsRoutineRunning(handle));
    // The routine was suspended, so its frame is freed within StopRoutine, without waiting for
    // another scene frame.
    EXPECT_TRUE(frameDestroyed);
    Step(5);
    EXPECT_THAT(log, ElementsAre("probe awake@0", "probe start@1", "tick@1", "tick@2"));
}

TEST_F(RoutineTest, StoppingEmptyOrFinishedHandlesIsSafe) {
    RoutineHandle empty;
    probe.StopRoutine(empty);
    EXPECT_FALSE(empty);

    int64_t resumed = -1;
    RoutineHandle finished = probe.StartRoutine(WaitThenRecord(FrameTime, &resumed));
    RoutineHandle copy = finished;
    // Kept apart because stopping through the other two empties them, and the check further down
    // needs a handle that still names the finished routine.
    const RoutineHandle stale = finished;
    Step(2);
    ASSERT_EQ(resumed, 1);
    EXPECT_FALSE(probe.IsRoutineRunning(finished));
    probe.StopRoutine(finished);
    probe.StopRoutine(copy);
    // The second call gets a handle that the first one emptied.
    probe.StopRoutine(copy);
    EXPECT_FALSE(finished);

    // An old handle does not reach a routine started later.
    bool otherDestroyed = false;
    const RoutineHandle other = probe.StartRoutine(Guarded(&otherDestroyed, &log));
    RoutineHandle old = stale;
    probe.StopRoutine(old);
    EXPECT_TRUE(probe.IsRoutineRunning(other));
    EXPECT_FALSE(otherDestroyed);
    // Stopped here, while the flag it writes on destruction still exists.
    RoutineHandle live = other;
    probe.StopRoutine(live);
    EXPECT_TRUE(otherDestroyed);
}

TEST_F(RoutineTest, DestroyedComponentsRoutinesStop) {
    bool frameDestroyed = false;
    Probe& doomed = scene.Add<Probe>("doomed", log);
    doomed.StartRoutine(Guarded(&frameDestroyed, &log));
    probe.onUpdate = [&](Probe&) {
        // The component itself goes at the end of frame 2, but its routine does not run again in
        // that frame: there is no "tick@2".
        if (Time::FrameCount() == 2) scene.Destroy(doomed);
    };
    Step(4);
    EXPECT_TRUE(frameDestroyed);
    EXPECT_THAT(log, ElementsAre("probe awake@0", "doomed awake@0", "probe start@1",
                                 "doomed start@1", "tick@1", "doomed destroy@2"));
}

TEST_F(RoutineTest, ComponentDestroyedFromItsOwnRoutine) {
    // Mid-frame, and outside any frame (the first step runs inside StartRoutine / Scene::Start).
    enum class When { MidFrame, InSceneStart, InStartRoutine };
    for (When when : {When::MidFrame, When::InSceneStart, When::InStartRoutine}) {
        SCOPED_TRACE(static_cast<int>(when));
        // Both this log and the flag sit outside the block with the scene, because tearing the
        // scene down may still write to them.
        EventLog events;
        bool frameDestroyed = false;
        {
            Scene own;
            Probe& owner = own.Add<Probe>("owner", events);
            if (when == When::InSceneStart) {
                owner.onStart = [&](Probe& p) {
                    p.StartRoutine(DestroysOwner(&p, false, &frameDestroyed, &events));
                };
                own.Start();
            } else {
                owner.StartRoutine(DestroysOwner(&owner, when == When::MidFrame, &frameDestroyed, &events));
            }
            // Enough frames for the routine to resume if it had wrongly survived.
            for (int i = 0; i < 3; ++i) own.Frame(FrameTime);
            EXPECT_TRUE(frameDestroyed);
            EXPECT_EQ(own.Find<Probe>(), nullptr);
        }
        // Matches by prefix because the frame number at the end differs between the cases. Counted
        // after the scene is gone, so a second OnDestroy during teardown would give 2.
        const auto starts = [&](const char* prefix) {
            return std::count_if(events.begin(), events.end(),
                                 [prefix](const std::string& e) { return e.starts_with(prefix); });
        };
        EXPECT_EQ(starts("destroy asked"), 1);
        EXPECT_EQ(starts("owner destroy"), 1);
        EXPECT_EQ(starts("resumed after destroy"), 0);
    }
}

TEST_F(RoutineTest, ExceptionsReachTheCaller) {
    EXPECT_THROW(probe.StartRoutine(Throws(0)), std::runtime_error);

    int64_t resumed = -1;
    // Resumes in frame 1 and again in frame 2, where it throws. Hence one quiet Step, then the
    // frame inside the try.
    probe.StartRoutine(Throws(2));
    probe.StartRoutine(WaitThenRecord(FrameTime * 3, &resumed));
    Step(1);
    try {
        scene.Frame(FrameTime);
        ADD_FAILURE() << "the frame did not pass the routine's exception on";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "routine failed");
    }
    // The scene goes on; the failed routine is gone, the others still run.
    Step(2);
    // The frame that threw still counted as frame 2, so the three-frame wait ends on 3 as if
    // nothing had failed.
    EXPECT_EQ(resumed, 3);
}

TEST_F(RoutineTest, ParentCanCatchANestedRoutinesException) {
    log.clear();
    probe.StartRoutine(CatchesChild(&log));
    // The child's exception comes out of the parent's co_await in frame 1. Once caught there, it
    // does not reach Scene::Frame.
    EXPECT_NO_THROW(Step(2));
    EXPECT_THAT(log, ElementsAre("probe start@1", "caught routine failed@1"));
}

}  // namespace
}  // namespace engine
