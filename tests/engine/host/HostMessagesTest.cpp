/*
 * Checks the queue that carries messages from the host to named receivers. Send only stores a
 * message, from whichever thread; Pump looks up the receiver, calls its handler on the pumping
 * thread and returns how many were delivered. The queue and the handlers are static, so the
 * fixture resets them around each test. In a running scene a HostMessagePump component does the
 * pumping once per frame.
 */
#include "engine/host/HostMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Scene.h"
#include "engine/host/HostMessagePump.h"

namespace engine {
namespace {

class HostMessagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HostMessages::Reset();
        Log::SetSink([](Log::Level, std::string_view) {});
    }
    void TearDown() override {
        HostMessages::Reset();
        Log::SetSink({});
    }

    // The returned handler keeps a reference to the vector, so the vector has to live until the
    // last pump that may call it.
    HostMessages::Handler Recorder(std::vector<std::string>& got) {
        return [&got](const std::string& method, const std::string& text) {
            got.push_back(method + ":" + text);
        };
    }
};

TEST_F(HostMessagesTest, DeliversOnPumpInSendingOrderToTheNamedReceiver) {
    std::vector<std::string> wallpaper, other;
    HostMessages::Register("LiveWallpaperManager", Recorder(wallpaper));
    HostMessages::Register("Other", Recorder(other));

    HostMessages::Send("LiveWallpaperManager", "updatInputMsg", "周五开会");
    HostMessages::Send("Other", "showMessage", "x");
    HostMessages::Send("LiveWallpaperManager", "hideHomeUI", "");
    EXPECT_TRUE(wallpaper.empty()) << "nothing arrives before the pump";

    // The count covers both receivers: two messages for one and one for the other. The second pump
    // finds the queue empty.
    EXPECT_EQ(HostMessages::Pump(), 3);
    EXPECT_EQ(wallpaper, (std::vector<std::string>{"updatInputMsg:周五开会", "hideHomeUI:"}));
    EXPECT_EQ(other, (std::vector<std::string>{"showMessage:x"}));
    EXPECT_EQ(HostMessages::Pump(), 0);
}

TEST_F(HostMessagesTest, UnknownReceiverIsDroppedAndReregistrationReplaces) {
    std::vector<std::string> first, second;
    HostMessages::Send("Nobody", "OnLWPopened", "");
    // A message without a receiver is not counted and not kept.
    EXPECT_EQ(HostMessages::Pump(), 0);

    HostMessages::Register("R", Recorder(first));
    // Registering a name again replaces the handler; only the second one gets the message.
    HostMessages::Register("R", Recorder(second));
    HostMessages::Send("R", "m", "t");
    HostMessages::Pump();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second.size(), 1u);

    HostMessages::Unregister("R");
    EXPECT_FALSE(HostMessages::IsRegistered("R"));
    HostMessages::Send("R", "m", "t");
    EXPECT_EQ(HostMessages::Pump(), 0);
}

TEST_F(HostMessagesTest, MessagesSentWhileDeliveringWaitForTheNextPump) {
    std::vector<std::string> got;
    HostMessages::Register("R", [&](const std::string& method, const std::string&) {
        got.push_back(method);
        // Sends from inside a delivery. If the running pump picked this up as well, a handler that
        // answers itself could keep it going without end.
        if (method == "first") HostMessages::Send("R", "second", "");
    });
    HostMessages::Send("R", "first", "");
    // Returns 1, not 2: "second" was queued during this pump and waits for the next.
    EXPECT_EQ(HostMessages::Pump(), 1);
    EXPECT_EQ(got, std::vector<std::string>{"first"});
    EXPECT_EQ(HostMessages::Pump(), 1);
    EXPECT_EQ(got, (std::vector<std::string>{"first", "second"}));
}

TEST_F(HostMessagesTest, AReceiverMayUnregisterItselfWhileReceiving) {
    int calls = 0;
    HostMessages::Register("R", [&](const std::string&, const std::string&) {
        ++calls;
        // Removes the handler while it is running, so the pump must not depend on the registered
        // entry after the call. The receiver is looked up per message: "a" is delivered, and "b"
        // then finds nobody and is dropped.
        HostMessages::Unregister("R");
    });
    HostMessages::Send("R", "a", "");
    HostMessages::Send("R", "b", "");
    EXPECT_EQ(HostMessages::Pump(), 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(HostMessagesTest, SentFromAnotherThreadArrivesOnThePumpingThread) {
    std::vector<std::thread::id> deliveredOn;
    HostMessages::Register("R", [&](const std::string&, const std::string&) {
        deliveredOn.push_back(std::this_thread::get_id());
    });
    std::thread sender([] {
        for (int i = 0; i < 100; ++i) HostMessages::Send("R", "m", std::to_string(i));
    });
    // Joining first guarantees that all 100 messages are queued, so one pump must deliver exactly
    // 100.
    sender.join();
    EXPECT_EQ(HostMessages::Pump(), 100);
    for (const auto& id : deliveredOn) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(HostMessagesTest, ThePumpComponentDeliversOncePerFrame) {
    std::vector<std::string> got;
    HostMessages::Register("R", Recorder(got));
    Scene scene;
    scene.Add<HostMessagePump>();
    HostMessages::Send("R", "m", "1");
    // One frame is enough for delivery; the test never calls Pump itself.
    scene.Frame(1.0 / 60);
    EXPECT_EQ(got, std::vector<std::string>{"m:1"});
}

}  // namespace
}  // namespace engine
