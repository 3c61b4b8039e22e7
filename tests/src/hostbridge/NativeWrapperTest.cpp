/*
 * Checks the layer that turns app operations into named host calls and turns the JSON replies back
 * into plain results. Each test talks to a RecordingHost, which stores the calls it gets and
 * answers from a script set per method or by default. The tests cover the arguments sent, the
 * fallback when no usable reply comes, and how a reply's code and data decide the result. The
 * registered host and the cached GameInfo record are shared by the whole process, so the fixture
 * sets and clears them around each test.
 */
#include "src/core/NativeWrapper.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/base/Log.h"
#include "src/core/AndroidNativeCall.h"
#include "src/core/GameInfo.h"
#include "tests/engine/host/HostTestSupport.h"
#include "tests/src/hostbridge/RecordingHost.h"

namespace KeltoProject::Commons {
namespace {

using engine::DateTime;
using Args = engine::HostActivity::Args;
using test::RecordingHost;

// The fields of a schedule item that the calendar mirror reads.
enum class RepeatStatus { NoRepeat = 0, EveryDay = 1, EveryWeek = 2, EveryMonth = 3 };
// The defaults describe a complete item, so a test that cares only about the reply can pass
// Activity{} and one about arguments can change single members.
struct Activity {
    std::string Name = "周会";
    std::string Description = "带上周报";
    DateTime Deadline{2025, 3, 5, 10, 30, 0};  // a Wednesday, 1741141800 in Asia/Shanghai
    RepeatStatus RRuleType = RepeatStatus::NoRepeat;
    int32_t advanceTime = 0;
};

class NativeWrapperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetSink([](engine::Log::Level, std::string_view) {});
        // Registered before each test because some tests replace the host or remove it.
        AndroidNativeCall::SetTarActivity(&host);
        GameInfo::Reset();
    }
    void TearDown() override {
        // The recording host is a member of the fixture and is destroyed after this, so it is
        // unregistered while it still exists.
        AndroidNativeCall::SetTarActivity(nullptr);
        // A record cached by one test would otherwise answer the next one without a host call.
        GameInfo::Reset();
        engine::Log::SetSink({});
    }

    // Deadlines are local times but are sent as Unix seconds, so the expected numbers hold only at
    // UTC+8.
    engine::test::ScopedTimeZone zone;
    RecordingHost host;
};

// Every operation reaches the host method by its name with its arguments in order and with
// their types (text, boolean, 32-bit integer).
TEST_F(NativeWrapperTest, EachOperationCallsItsHostMethodWithTypedArguments) {
    struct Case {
        // A label for failure messages; the method name would not do, since several cases share
        // one.
        const char* operation;
        std::function<void()> call;
        std::string method;
        Args args;
    };
    // Some host methods are named differently from the operation, such as InstallApk for
    // InstallPackage and Exit for ExitApp. The host finds them by these exact texts, so they must
    // not be tidied up on one side alone.
    const std::vector<Case> cases = {
        {"InstallPackage",
         [] { NativeWrapper::InstallPackage("/data/qll_new.apk"); },
         "InstallApk",
         {std::string("/data/qll_new.apk")}},
        {"DeleteCalendarEvent",
         [] {
             // The ids are joined with commas into one text, and "-1" is passed on rather than
             // filtered out.
             NativeWrapper::DeleteCalendarEvent({"12", "-1", "40"});
         },
         "DeleteCalendarEvents",
         {std::string("12,-1,40")}},
        {"HasCalendarPermission",
         [] { NativeWrapper::HasCalendarPermission(); },
         "HasCalendarPermission",
         {}},
        {"RequestCalendarPermission",
         [] { NativeWrapper::RequestCalendarPermission(); },
         "RequestCalendarPermission",
         {}},
        {"RequestRecordPermission",
         [] { NativeWrapper::RequestRecordPermission(); },
         "RequestRecordPermission",
         {}},
        {"GetSystemInfo", [] { NativeWrapper::GetSystemInfo(); }, "GetSystemInfo", {}},
        {"Vibrate", [] { NativeWrapper::Vibrate(); }, "Vibrate", {}},
        {"RequestLWPSsetting", [] { NativeWrapper::RequestLWPSsetting(); }, "SsetLivePaper", {}},
        {"RequestLWPclosing",
         [] { NativeWrapper::RequestLWPclosing(false); },
         "RemoveLivePaper",
         {false}},
        {"set_to_quit true", [] { NativeWrapper::set_to_quit(true); }, "set_to_quit", {true}},
        {"set_to_quit false", [] { NativeWrapper::set_to_quit(false); }, "set_to_quit", {false}},
        {"OpenInputPopupWindow",
         [] { NativeWrapper::OpenInputPopupWindow(1, "旧标题"); },
         "OpenInputPopupWindow",
         {int32_t{1}, std::string("旧标题")}},
        {"OpenInputPopupWindow empty",
         [] { NativeWrapper::OpenInputPopupWindow(2, ""); },
         "OpenInputPopupWindow",
         {int32_t{2}, std::string("")}},
        {"HideSplash", [] { NativeWrapper::HideSplash(); }, "HideSplash", {}},
        {"ExitApp", [] { NativeWrapper::ExitApp(); }, "Exit", {}},
        {"AddCalendarEvent",
         [] { NativeWrapper::AddCalendarEvent(Activity{}); },
         "AddCalendarEvent",
         {std::string("周会"), std::string("带上周报"), std::string("1741141800"), std::string("0"),
          std::string("")}},
    };
    for (const auto& c : cases) {
        // Cleared for each case so that the count below shows that an operation makes exactly one
        // call.
        host.calls.clear();
        c.call();
        // An ASSERT, because the next lines read the first element.
        ASSERT_EQ(host.calls.size(), 1u) << c.operation;
        EXPECT_EQ(host.calls[0].method, c.method) << c.operation;
        EXPECT_EQ(host.calls[0].args, c.args) << c.operation;
    }
}

// Deleting an empty list has nothing to send, and the microphone answer follows the host's flag
// without a recorded method call.
TEST_F(NativeWrapperTest, OperationsWithoutAHostCallNeverReachTheHost) {
    NativeWrapper::DeleteCalendarEvent({});
    host.microphone = true;
    EXPECT_TRUE(NativeWrapper::HasRecordPermission());
    host.microphone = false;
    EXPECT_FALSE(NativeWrapper::HasRecordPermission());
    NativeWrapper::RefreshWidgetData();
    EXPECT_TRUE(host.calls.empty());
}

// The ways a call can end without a usable reply.
struct NoReply {
    const char* name;
    // Puts the given host, or the registration itself, into the failing state.
    std::function<void(RecordingHost&)> arrange;
};
// From the caller's side these four must look the same: no host at all, a call without an answer,
// a call that throws, and a reply that is not JSON.
const NoReply kNoReplies[] = {
    {"no host", [](RecordingHost&) { AndroidNativeCall::SetTarActivity(nullptr); }},
    {"no answer",
     [](RecordingHost& h) {
         h.defaultScript = {RecordingHost::Answer::Nothing, ""};
     }},
    {"call threw",
     [](RecordingHost& h) {
         h.defaultScript = {RecordingHost::Answer::Throw, ""};
     }},
    {"garbage",
     [](RecordingHost& h) {
         h.defaultScript = {RecordingHost::Answer::Text, "<html>"};
     }},
};

TEST_F(NativeWrapperTest, NoReplyGivesEachOperationsFallback) {
    for (const auto& mode : kNoReplies) {
        // A new host for each mode, so that one mode's script does not carry over into the next.
        RecordingHost fresh;
        // Registered before arrange runs, because the "no host" mode takes the registration away
        // again.
        AndroidNativeCall::SetTarActivity(&fresh);
        mode.arrange(fresh);
        EXPECT_EQ(NativeWrapper::InstallPackage("/p"), NativeWrapper::NoInstallReply) << mode.name;
        // The text is spelled out as well, since comparing with the constant alone would still
        // pass if the constant changed.
        EXPECT_EQ(NativeWrapper::InstallPackage("/p"),
                  "1.Not Android Platform 2.Call Exception 3.Parse Error");
        EXPECT_EQ(NativeWrapper::AddCalendarEvent(Activity{}), "-1") << mode.name;
        EXPECT_FALSE(NativeWrapper::HasCalendarPermission()) << mode.name;
        const auto info = NativeWrapper::GetSystemInfo();
        // The joined text is empty only if all three fields are.
        EXPECT_EQ(info.model + info.release + info.sdk, "") << mode.name;
        // Fire-and-forget operations swallow the failure too.
        EXPECT_NO_THROW({
            NativeWrapper::DeleteCalendarEvent({"1"});
            NativeWrapper::Vibrate();
            NativeWrapper::ExitApp();
        }) << mode.name;
        // fresh is destroyed at the end of each pass, so the fixture's host has to be registered
        // again before that.
        AndroidNativeCall::SetTarActivity(&host);
    }
}

// An empty result means installed. Code 0 gives it whatever data says; any other code gives the
// host's text, or the code itself if there is no text, so code 5 without data becomes "code 5".
TEST_F(NativeWrapperTest, InstallPackageResults) {
    struct Case {
        std::string reply, result;
    };
    const Case cases[] = {
        {R"({"code":0,"data":"ignored"})", ""},
        {R"({"code":1,"data":"签名不一致"})", "签名不一致"},
        // A failure without a text must not read as "installed".
        {R"({"code":5,"data":""})", "code 5"},
        {R"({"code":5})", "code 5"},
    };
    for (const auto& c : cases) {
        host.Reply("InstallApk", c.reply);
        EXPECT_EQ(NativeWrapper::InstallPackage("/p"), c.result) << c.reply;
    }
}

// An id is returned only for code 0 with a non-empty text; everything else becomes "-1", even a
// failure that carries an id. Ids are kept as text because a host may use something like
// "uid-1@kelto".
TEST_F(NativeWrapperTest, AddCalendarEventResults) {
    struct Case {
        std::string reply, result;
    };
    const Case cases[] = {
        {R"({"code":0,"data":"1234"})", "1234"},
        {R"({"code":0,"data":"uid-1@kelto"})", "uid-1@kelto"},
        {R"({"code":1,"data":"1234"})", "-1"},
        {R"({"code":-1,"data":"没有日历权限"})", "-1"},
        // A success without an id names no event; "-1" keeps later deletes from being sent.
        {R"({"code":0,"data":""})", "-1"},
    };
    for (const auto& c : cases) {
        host.Reply("AddCalendarEvent", c.reply);
        EXPECT_EQ(NativeWrapper::AddCalendarEvent(Activity{}), c.result) << c.reply;
    }
}

TEST_F(NativeWrapperTest, CalendarPermissionOnlyForCodeZero) {
    // The data is not consulted: with code 0 it may be empty, a boolean or missing, and with code
    // 1 even the text "true" grants nothing.
    const std::pair<std::string, bool> cases[] = {
        {R"({"code":0,"data":""})", true}, {R"({"code":0,"data":true})", true},
        {R"({"code":0})", true},           {R"({"code":1,"data":"true"})", false},
        {R"({"code":-1})", false},
    };
    for (const auto& [reply, granted] : cases) {
        host.Reply("HasCalendarPermission", reply);
        EXPECT_EQ(NativeWrapper::HasCalendarPermission(), granted) << reply;
    }
}

// Unlike the install and calendar results, the record is taken from data without looking at the
// code, so code 7 still yields the device.
TEST_F(NativeWrapperTest, SystemInfoIsReadWhateverTheCode) {
    host.Reply("GetSystemInfo", R"({"code":7,"data":{"model":"Mi 11","release":"12","sdk":"31"}})");
    const auto info = NativeWrapper::GetSystemInfo();
    EXPECT_EQ(info.model, "Mi 11");
    EXPECT_EQ(info.release, "12");
    EXPECT_EQ(info.sdk, "31");
}

TEST_F(NativeWrapperTest, SysInfoAsksTheHostOnceAndKeepsTheRecord) {
    host.Reply("GetSystemInfo", R"({"code":0,"data":{"model":"Mi 11","release":"12","sdk":"31"}})");
    EXPECT_EQ(GameInfo::SysInfo().sdk, "31");
    // A different answer is prepared to show that the second SysInfo call does not reach the host;
    // asking again would return "99".
    host.Reply("GetSystemInfo", R"({"code":0,"data":{"sdk":"99"}})");
    EXPECT_EQ(GameInfo::SysInfo().sdk, "31");
    EXPECT_EQ(host.calls.size(), 1u);
}

// A failed query is cached like a good one, so the empty record stays until GameInfo::Reset, even
// if the host could answer by then.
TEST_F(NativeWrapperTest, SysInfoKeepsAnEmptyRecordWhenTheHostGivesNone) {
    host.defaultScript = {RecordingHost::Answer::Nothing, ""};
    EXPECT_EQ(GameInfo::SysInfo().sdk, "");
    // Back to the default script, so that the earlier silence is no longer the reason for an empty
    // sdk.
    host.defaultScript = {};
    host.Reply("GetSystemInfo", R"({"code":0,"data":{"sdk":"33"}})");
    EXPECT_EQ(GameInfo::SysInfo().sdk, "") << "the first answer is kept for the run";
    EXPECT_EQ(host.calls.size(), 1u);
    // Drops the kept record, and the next SysInfo call asks the host again and gets "33".
    GameInfo::Reset();
    EXPECT_EQ(GameInfo::SysInfo().sdk, "33");
}

// What the calendar gets from a schedule item: the title, the description, the deadline as
// Unix seconds, the reminder minutes as they are, and the rule of the repeat kind.
TEST_F(NativeWrapperTest, CalendarEventArgumentsFromTheActivity) {
    struct Case {
        RepeatStatus repeat;
        DateTime deadline;
        int32_t advance;
        std::string timeStamp, rule;
    };
    // The weekly cases run from Sunday 2 March to Saturday 8 March, each 86400 seconds after the
    // one before, so every weekday code is checked once. The daily rule has no INTERVAL part while
    // the weekly and monthly ones do, and the reminders -2 and -7 must pass through unchanged.
    const Case cases[] = {
        {RepeatStatus::NoRepeat, {2025, 3, 5, 10, 30, 0}, 0, "1741141800", ""},
        {RepeatStatus::EveryDay, {2025, 3, 5, 10, 30, 0}, -2, "1741141800", "FREQ=DAILY"},
        {RepeatStatus::EveryMonth,
         {2025, 3, 5, 10, 30, 0},
         15,
         "1741141800",
         "FREQ=MONTHLY;INTERVAL=1"},
        {RepeatStatus::EveryWeek,
         {2025, 3, 2, 8, 0, 0},
         0,
         "1740873600",
         "FREQ=WEEKLY;INTERVAL=1;BYDAY=SU"},
        {RepeatStatus::EveryWeek,
         {2025, 3, 3, 8, 0, 0},
         0,
         "1740960000",
         "FREQ=WEEKLY;INTERVAL=1;BYDAY=MO"},
        {RepeatStatus::EveryWeek,
         {2025, 3, 4, 8, 0, 0},
         0,
         "1741046400",
         "FREQ=WEEKLY;INTERVAL=1;BYDAY=TU"},
        {RepeatStatus::EveryWeek,
         {2025, 3, 5, 8, 0, 0},
         0,
         "1741132800",
         "FREQ=WEEKLY;INTERVAL=1;BYDAY=WE"},
        {RepeatStatus::EveryWeek,
         {2025, 3, 6, 8, 0, 0},
         0,
         "1741219200",
         "FREQ=WEEKLY;INTERVAL=1;BYDAY=TH"},
        {RepeatStatus::EveryWeek,
         {2025, 3, 7, 8, 0, 0},
         0,
         "1741305600",
         "FREQ=WEEKLY;INTERVAL=1;BYDAY=FR"},
        {RepeatStatus::EveryWeek,
         {2025, 3, 8, 8, 0, 0},
         -7,
         "1741392000",
         "FREQ=WEEKLY;INTERVAL=1;BYDAY=SA"},
        // Kept in UTC: Tuesday 23:00 UTC is Wednesday 07:00 here, and the rule follows here.
        {RepeatStatus::EveryWeek,
         {2025, 3, 4, 23, 0, 0, engine::DateTimeKind::Utc},
         0,
         "1741129200",
         "FREQ=WEEKLY;INTERVAL=1;BYDAY=WE"},
    };
    for (const auto& c : cases) {
        Activity activity;
        activity.RRuleType = c.repeat;
        activity.Deadline = c.deadline;
        activity.advanceTime = c.advance;
        // Removes the call of the previous case, so that index 0 belongs to this one.
        host.calls.clear();
        NativeWrapper::AddCalendarEvent(activity);
        ASSERT_EQ(host.calls.size(), 1u);
        // The reminder is sent as decimal text, like the time stamp, so 15 must arrive as "15" and
        // not as an integer argument.
        const Args expected{std::string("周会"), std::string("带上周报"), c.timeStamp,
                            std::to_string(c.advance), c.rule};
        EXPECT_EQ(host.calls[0].args, expected) << c.deadline.ToString("yyyy-MM-dd HH:mm");
    }
}

// The host is switched between two identical calls; a wrapper that remembered the first host would
// record two calls there and none on the second.
TEST_F(NativeWrapperTest, TheHostIsLookedUpAfreshOnEachCall) {
    RecordingHost second;
    NativeWrapper::Vibrate();
    AndroidNativeCall::SetTarActivity(&second);
    NativeWrapper::Vibrate();
    EXPECT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(second.calls.size(), 1u);
}

}  // namespace
}  // namespace KeltoProject::Commons
