/*
 * Checks that Pump and Wait run sources queued on GLib's default main context and come back when
 * nothing is ready. The callbacks get a pointer to a counter local to the case that queued them,
 * so a case has to see its sources run or removed before it returns. TearDown then drains the
 * context without blocking.
 */
#include "engine/host/GlibLoop.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace engine::test {
namespace {

gboolean Count(gpointer counter) {
    ++*static_cast<int*>(counter);
    return G_SOURCE_REMOVE;
}

gboolean CountForever(gpointer counter) {
    ++*static_cast<int*>(counter);
    return G_SOURCE_CONTINUE;
}

// Nothing left over from one case reaches the next.
class GlibLoopTest : public ::testing::Test {
  protected:
    void TearDown() override {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
    }
};

TEST_F(GlibLoopTest, PumpRunsWhatIsReadyAndReturnsWhenNothingIs) {
    int ran = 0;
    g_idle_add(Count, &ran);
    g_idle_add(Count, &ran);
    EXPECT_GT(GlibLoop::Pump(), 0);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(GlibLoop::Pump(), 0);  // and does not block on an empty context
}

TEST_F(GlibLoopTest, PumpLeavesTheFrameWhileASourceStaysReady) {
    int ran = 0;
    const guint source = g_idle_add(CountForever, &ran);
    GlibLoop::Pump();
    EXPECT_GT(ran, 0);
    // CountForever keeps its source installed, so without this removal the drain in TearDown would
    // never end.
    g_source_remove(source);
}

TEST_F(GlibLoopTest, WaitWakesForWorkQueuedFromAnotherThread) {
    // What a bus connection's worker does with an incoming message.
    int ran = 0;
    std::thread sender([&ran] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        g_idle_add(Count, &ran);
    });
    // The 30 s limit is far above the sender's 30 ms delay, so it runs out only if the wake-up is
    // missed.
    EXPECT_TRUE(GlibLoop::Wait(30.0));
    sender.join();
    EXPECT_EQ(ran, 1);
}

TEST_F(GlibLoopTest, WaitRunsADueTimerAndGivesUpWhenNothingComes) {
    int ran = 0;
    g_timeout_add(10, Count, &ran);
    EXPECT_TRUE(GlibLoop::Wait(1.0));
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(GlibLoop::Wait(0.05));
}

}  // namespace
}  // namespace engine::test
