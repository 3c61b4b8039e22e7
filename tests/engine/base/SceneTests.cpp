/*
 * Checks the order in which a scene calls its components' lifecycle methods and when additions and
 * removals take effect. Each test fills a scene with probes that share a log, runs frames or calls
 * Start and Pause directly, then compares the log. Several tests change the scene from inside a
 * hook, while it is still walking its components.
 */
#include "engine/base/Scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/engine/base/Probe.h"

namespace engine {
namespace {

using test::EventLog;
using test::Probe;
using ::testing::ElementsAre;

constexpr double FrameTime = 1.0 / 60;

TEST(SceneTest, AwakeAtAddStartInOrderThenCreationOrder) {
    EventLog log;
    Scene scene;
    scene.Add<Probe>("a", log, 0);
    scene.Add<Probe>("b", log, -1);
    scene.Add<Probe>("c", log, 5);
    EXPECT_THAT(log, ElementsAre("a awake@0", "b awake@0", "c awake@0"));  // no Start before a frame
    scene.Add<Probe>("d", log, 0);
    scene.Add<Probe>("e", log, -1);
    scene.Frame(FrameTime);
    // Lower start orders go first and ties keep creation order: b and e (-1), then a and d (0),
    // then c (5).
    EXPECT_THAT(log, ElementsAre("a awake@0", "b awake@0", "c awake@0", "d awake@0", "e awake@0",
                                 "b start@1", "e start@1", "a start@1", "d start@1", "c start@1"));
    log.clear();
    scene.Frame(FrameTime);
    // An explicit Start after frames have run finds nothing left to start.
    scene.Start();
    EXPECT_TRUE(log.empty()) << "a component started twice";
}

TEST(SceneTest, ComponentsAddedDuringAFrameStartOnTheNext) {
    EventLog log;
    Scene scene;
    Probe& parent = scene.Add<Probe>("parent", log);
    parent.onUpdate = [&](Probe&) {
        // Limits the hook to frame 1; otherwise a further child would be added in each frame.
        if (Time::FrameCount() != 1) return;
        Probe& child = scene.Add<Probe>("child", log);
        child.logFrames = true;
    };
    // Order -10 would put the sibling ahead of its parent, but it is added while frame 1 is
    // already starting components, so it waits for frame 2.
    parent.onStart = [&](Probe&) { scene.Add<Probe>("sibling", log, -10); };
    scene.Frame(FrameTime);
    scene.Frame(FrameTime);
    EXPECT_THAT(log, ElementsAre("parent awake@0", "parent start@1", "sibling awake@1",
                                 "child awake@1", "sibling start@2", "child start@2",
                                 "child update@2", "child late@2"));
}

TEST(SceneTest, StartCanBeCalledBeforeTheFirstFrame) {
    EventLog log;
    Scene scene;
    scene.Add<Probe>("a", log);
    scene.Start();
    scene.Frame(FrameTime);
    // The start carries "@0", and the frame that follows does not start the component again.
    EXPECT_THAT(log, ElementsAre("a awake@0", "a start@0"));
}

TEST(SceneTest, TeardownDestroysNewestFirst) {
    EventLog log;
    {
        Scene scene;
        scene.Add<Probe>("first", log);
        // Start order -5 makes this one start first, yet teardown still takes it second: only
        // creation order counts there.
        scene.Add<Probe>("second", log, -5);
        scene.Add<Probe>("third", log);
        scene.Frame(FrameTime);
        log.clear();
    }
    EXPECT_THAT(log, ElementsAre("third destroy@1", "second destroy@1", "first destroy@1"));
}

TEST(SceneTest, OnDestroyThatDestroysOthersDuringTeardown) {
    EventLog log;
    {
        Scene scene;
        Probe& older = scene.Add<Probe>("older", log);
        Probe& middle = scene.Add<Probe>("middle", log);
        Probe& owner = scene.Add<Probe>("owner", log);
        // The newest component is torn down first, and its hook destroys the two that teardown has
        // yet to reach. They go in the order asked, older before middle, and teardown must not
        // call them again.
        owner.onDestroy = [&](Probe&) {
            scene.Destroy(older);
            scene.Destroy(middle);
        };
        scene.Frame(FrameTime);
        log.clear();
    }
    EXPECT_THAT(log, ElementsAre("owner destroy@1", "older destroy@1", "middle destroy@1"));
}

TEST(SceneTest, DestroyDuringAFrameTakesEffectAtItsEnd) {
    EventLog log;
    Scene scene;
    Probe& killer = scene.Add<Probe>("killer", log);
    Probe& victim = scene.Add<Probe>("victim", log);
    // Makes the victim's updates visible, so the missing "victim update@2" below means something.
    victim.logFrames = true;
    scene.OnRender = [&] { log.push_back(test::At("render")); };
    killer.onUpdate = [&](Probe&) {
        if (Time::FrameCount() == 2) {
            scene.Destroy(victim);
            scene.Destroy(victim);  // twice is once
            // The victim still exists until the frame ends, but Find already passes over it.
            EXPECT_EQ(scene.Find<Probe>(), &killer);
        }
    };
    scene.Frame(FrameTime);
    log.clear();
    scene.Frame(FrameTime);
    scene.Frame(FrameTime);
    // The killer was created first and so updates first; the victim gets no Update or LateUpdate
    // in frame 2, and its OnDestroy comes after rendering.
    EXPECT_THAT(log, ElementsAre("render@2", "victim destroy@2", "render@3"));
}

TEST(SceneTest, DestroyOutsideAFrameIsImmediate) {
    EventLog log;
    Scene scene;
    Probe& a = scene.Add<Probe>("a", log);
    // The component is gone when this returns, so the reference must not be used afterwards.
    scene.Destroy(a);
    EXPECT_THAT(log, ElementsAre("a awake@0", "a destroy@0"));
    EXPECT_EQ(scene.Find<Probe>(), nullptr);
}

TEST(SceneTest, PauseReachesStartedComponents) {
    EventLog log;
    Scene scene;
    scene.Add<Probe>("a", log);
    scene.Add<Probe>("b", log);
    // Starts both components, which pausing requires, and explains the "@1" on the entries below.
    scene.Frame(FrameTime);
    log.clear();
    scene.Pause(true);
    scene.Pause(false);
    EXPECT_THAT(log, ElementsAre("a pause@1", "b pause@1", "a resume@1", "b resume@1"));
}

// Outside a frame, a hook that destroys a component must not pull it out from under the loop
// that is calling the hooks.
TEST(SceneTest, DestroyFromHooksOutsideAFrame) {
    enum class Hook { Start, Pause };
    for (Hook hook : {Hook::Start, Hook::Pause}) {
        SCOPED_TRACE(hook == Hook::Start ? "Start" : "Pause");
        EventLog log;
        Scene scene;
        // Created first so that its hook runs while second and third are still ahead in the loop.
        Probe& first = scene.Add<Probe>("first", log);
        Probe& second = scene.Add<Probe>("second", log);
        scene.Add<Probe>("third", log);
        if (hook == Hook::Start) {
            first.onStart = [&](Probe&) { scene.Destroy(second); };
            scene.Start();
        } else {
            // Comes before the hook is set, so that the components have started when Pause looks
            // for them.
            scene.Start();
            first.onPause = [&](Probe&, bool) { scene.Destroy(second); };
            scene.Pause(true);
        }
        const auto count = [&](const std::string& event) {
            return std::count(log.begin(), log.end(), event);
        };
        // Counted while the scene still exists, so the destroy must come from the hook's request
        // and not from teardown.
        EXPECT_EQ(count("second destroy@0"), 1);
        // The loop has to carry on past the removed component and still reach the third.
        EXPECT_EQ(count("third start@0"), 1);
        EXPECT_EQ(count("second pause@0"), 0);
        if (hook == Hook::Start) {
            EXPECT_EQ(count("second start@0"), 0);
        } else {
            EXPECT_EQ(count("third pause@0"), 1);
        }
    }
}

TEST(SceneTest, FrameAdvancesEngineTime) {
    Scene scene;
    EXPECT_EQ(Time::FrameCount(), 0);
    for (int i = 0; i < 60; ++i) scene.Frame(FrameTime);
    EXPECT_EQ(Time::FrameCount(), 60);
    // Sixty additions of 1/60 need not give exactly 1.0, hence the tolerance.
    EXPECT_NEAR(Time::Seconds(), 1.0, 1e-9);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), static_cast<float>(FrameTime));
    // Creating a scene resets the shared clock even though the first scene still exists, so a test
    // that makes a second scene loses the time of the first.
    Scene fresh;
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_EQ(Time::Seconds(), 0);
}

}  // namespace
}  // namespace engine
