// The bridge against the real hosts: what a script sees in the fake host's log, and what the
// desktop calendar file holds after the app's own calls.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/FakeHost.h"
#include "engine/host/HostMessages.h"
#include "src/core/AndroidNativeCall.h"
#include "src/core/GameInfo.h"
#include "src/core/NativeWrapper.h"
#include "tests/engine/host/HostTestSupport.h"
#include "tests/engine/host/IcsInspect.h"

namespace KeltoProject::Commons {
namespace {

using engine::DateTime;

// AddCalendarEvent accepts this local struct, so what counts is the member names and not one
// particular schedule class.
struct Activity {
    std::string Name;
    std::string Description;
    DateTime Deadline;
    // 0 is a single event, 1 daily, 2 weekly and 3 monthly, as the expected rules below show.
    int RRuleType = 0;
    // Minutes before the deadline; 0 is at the deadline and -2 stands for no reminder.
    int32_t advanceTime = 0;
};

// The current host, the message queue, the log sink and the cached system record outlive a test,
// so they are reset on both sides of each one.
class HostBridgeIntegrationTest : public engine::test::HostFolderTest {
  protected:
    void SetUp() override {
        HostFolderTest::SetUp();
        engine::Log::SetSink([](engine::Log::Level, std::string_view) {});
        engine::HostMessages::Reset();
        GameInfo::Reset();
    }
    void TearDown() override {
        // The hosts are locals of the test bodies and are already destroyed here, so the pointer
        // to them must not stay registered.
        AndroidNativeCall::SetTarActivity(nullptr);
        engine::HostMessages::Reset();
        GameInfo::Reset();
        engine::Log::SetSink({});
        HostFolderTest::TearDown();
    }
};

TEST_F(HostBridgeIntegrationTest, FakeHostLogsTheAppsCallsAndAnswersSuccess) {
    // Declared before the host because the host's clock reads it by reference; changing it sets
    // the "t" of the calls that follow.
    double now = 0;
    engine::FakeHost host(dir / "host.jsonl", [&] { return now; });
    AndroidNativeCall::SetTarActivity(&host);

    now = 0.5;
    NativeWrapper::RequestCalendarPermission();
    now = 3.25;
    const auto first = NativeWrapper::AddCalendarEvent(
        Activity{"喝水", "", DateTime(2025, 3, 5, 10, 30, 0), 1, 0});
    const auto second =
        NativeWrapper::AddCalendarEvent(Activity{"看牙", "", DateTime(2025, 3, 6, 9, 0, 0), 0, -2});
    // The fake host numbers its events from 1 in the order they are added.
    EXPECT_EQ(first, "1");
    EXPECT_EQ(second, "2");
    EXPECT_TRUE(NativeWrapper::HasCalendarPermission());
    // An empty text is the result for a successful install.
    EXPECT_EQ(NativeWrapper::InstallPackage("/tmp/qll_new.apk"), "");
    EXPECT_EQ(GameInfo::SysInfo().sdk, "33");

    std::ifstream in(host.LogFile());
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    // One line per call: the permission request, two added events, the permission query, the
    // install and the system information.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0],
              nlohmann::json::parse(R"({"t":0.5,"method":"RequestCalendarPermission","args":[]})"));
    // The arguments are title, description, deadline, reminder and rule, with the numbers sent as
    // text. 10:30 on 5 March 2025 at UTC+8 is 1741141800.
    EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"t":3.25,"method":"AddCalendarEvent",
        "args":["喝水","","1741141800","0","FREQ=DAILY"]})"));
    EXPECT_EQ(lines[2]["args"][3], "-2");
    // This sixth line depends on the GameInfo reset in SetUp: a record kept from an earlier test
    // would be returned without asking the host.
    EXPECT_EQ(lines[5]["method"], "GetSystemInfo");
}

TEST_F(HostBridgeIntegrationTest, DesktopCalendarAfterAddingAndDeletingIsValidICalendar) {
    engine::DesktopHost host(dir);
    AndroidNativeCall::SetTarActivity(&host);
    EXPECT_FALSE(NativeWrapper::HasCalendarPermission());
    EXPECT_EQ(NativeWrapper::AddCalendarEvent(Activity{"早", "", DateTime(2025, 3, 5, 8, 0, 0)}),
              "-1")
        << "nothing is written before the permission";
    NativeWrapper::RequestCalendarPermission();
    ASSERT_TRUE(NativeWrapper::HasCalendarPermission());

    const auto weekly = NativeWrapper::AddCalendarEvent(
        Activity{"周会", "带上周报", DateTime(2025, 3, 3, 9, 30, 0), 2, 10});
    const auto monthly = NativeWrapper::AddCalendarEvent(
        Activity{"交房租", "", DateTime(2025, 3, 31, 20, 0, 0), 3, -2});
    const auto once =
        NativeWrapper::AddCalendarEvent(Activity{"看牙", "", DateTime(2025, 3, 6, 15, 0, 0), 0, 0});
    // The ids are needed to find the events again, so a failed add ends the test here.
    for (const auto& id : {weekly, monthly, once}) ASSERT_NE(id, "-1");

    // The editor deletes the old event when it changes one; the card delete may pass "-1".
    NativeWrapper::DeleteCalendarEvent({once});
    NativeWrapper::DeleteCalendarEvent({"-1"});

    const auto ics = engine::test::ReadIcs(dir / "calendar.ics");
    ASSERT_TRUE(ics.parsed);
    EXPECT_EQ(ics.parseErrors, 0);
    // Three events were added after the permission and one was deleted; the attempt made before
    // the permission must not show up either.
    ASSERT_EQ(ics.events.size(), 2u);
    const auto* w = engine::test::FindEvent(ics, weekly);
    const auto* m = engine::test::FindEvent(ics, monthly);
    // Both pointers are dereferenced below, and FindEvent returns null for an unknown id.
    ASSERT_TRUE(w && m);
    EXPECT_EQ(w->summary, "周会");
    EXPECT_EQ(w->description, "带上周报");
    EXPECT_EQ(w->dtstart, "20250303T093000");
    // The wrapper also passes INTERVAL=1, which is iCalendar's default, so the rule read back
    // without it means the same.
    EXPECT_EQ(w->rrule, "FREQ=WEEKLY;BYDAY=MO");
    // A reminder of 10 minutes is 600 seconds, negative because it comes before the start.
    EXPECT_EQ(w->alarmOffsetsSeconds, std::vector<int>{-600});
    EXPECT_EQ(m->dtstart, "20250331T200000");
    EXPECT_EQ(m->rrule, "FREQ=MONTHLY");
    // The reminder value -2 must leave the event without an alarm, not produce one two minutes
    // after the start.
    EXPECT_TRUE(m->alarmOffsetsSeconds.empty());
    EXPECT_EQ(engine::test::FindEvent(ics, once), nullptr);
}

TEST_F(HostBridgeIntegrationTest, TypedTitleComesBackAsAHostMessage) {
    engine::DesktopHost host(dir);
    AndroidNativeCall::SetTarActivity(&host);
    std::function<void(const std::string&)> confirm;
    // Keeps the callback instead of answering at once, so the test can play the user confirming
    // the text later.
    host.OnInputRequest = [&](int, const std::string&, auto done) { confirm = std::move(done); };
    std::string received;
    engine::HostMessages::Register(
        host.Receiver(),
        [&](const std::string& m, const std::string& t) { received = m + "=" + t; });

    NativeWrapper::OpenInputPopupWindow(1, "");
    ASSERT_TRUE(confirm);
    confirm("周五开会");
    // The typed text comes back through the message queue, so it is checked after the queue has
    // been pumped.
    engine::HostMessages::Pump();
    // The method name is matched letter by letter, including its spelling, so a receiver has to
    // register for exactly this text.
    EXPECT_EQ(received, "updatInputMsg=周五开会");
}

}  // namespace
}  // namespace KeltoProject::Commons
