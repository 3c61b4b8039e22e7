#include "engine/shell/FramePacer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A fake real clock: sleeping moves it, and each frame "costs" `work` seconds.
struct FakeRealTime {
    double now = 100;
    double slept = 0;
    FramePacer Pacer(bool virtualTime) {
        return FramePacer(
            virtualTime, [this] { return FramePacer::Seconds(now); },
            [this](FramePacer::Seconds s) { now += s.count(), slept += s.count(); });
    }
};

double RunFrames(FramePacer& pacer, FakeRealTime& real, int frames, double work) {
    const double start = real.now;
    for (int i = 0; i < frames; ++i) {
        pacer.BeforeFrame(1.0 / 60);
        real.now += work;
    }
    return real.now - start;
}

TEST(FramePacer, VirtualTimeRunsFreeWhileTheNetworkIsIdle) {
    FakeRealTime real;
    auto pacer = real.Pacer(true);
    pacer.IsNetworkBusy = [] { return false; };
    RunFrames(pacer, real, 600, 0.0001);
    EXPECT_EQ(real.slept, 0);
}

TEST(FramePacer, VirtualTimeKeepsToRealTimeWhileARequestIsInFlight) {
    FakeRealTime real;
    auto pacer = real.Pacer(true);
    bool busy = true;
    pacer.IsNetworkBusy = [&] { return busy; };
    // Ten virtual seconds of frames take about ten real seconds.
    const double elapsed = RunFrames(pacer, real, 600, 0.001);
    EXPECT_NEAR(elapsed, 10.0, 1.0 / 30);
    busy = false;
    EXPECT_LT(RunFrames(pacer, real, 600, 0.001), 0.7);
}

TEST(FramePacer, SlowFramesDoNotSleepAndDoNotBankTime) {
    FakeRealTime real;
    auto pacer = real.Pacer(false);    // system clock: always in real time
    RunFrames(pacer, real, 10, 0.05);  // slower than 60 fps
    EXPECT_EQ(real.slept, 0);
    // Back to fast frames: the first starts at once (its slot has passed), then 60 fps.
    const double elapsed = RunFrames(pacer, real, 60, 0.0);
    EXPECT_NEAR(elapsed, 59.0 / 60, 1e-9);
}

}  // namespace
}  // namespace engine
