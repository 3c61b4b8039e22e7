/*
 * Checks the host that performs nothing and writes down what it was asked. Calls go in by name,
 * come back with a success envelope and are appended to a JSON-lines file, which the tests read
 * back to judge content and order. The clock is passed in as a function, so the times in the log
 * can be exact. With wallpaperService on, the log also holds the messages the host sends in
 * answer.
 */
#include "engine/host/FakeHost.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "tests/engine/host/HostTestSupport.h"

namespace engine {
namespace {

using nlohmann::json;

// Reads the log one JSON value per line. json::parse throws on a broken line, so a malformed log
// fails the test instead of being skipped.
std::vector<json> Lines(const std::filesystem::path& file) {
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

class FakeHostTest : public test::HostFolderTest {};

TEST_F(FakeHostTest, EachCallIsOneJsonLineWithTimeMethodAndTypedArgs) {
    double now = 0;
    // The clock reads the local by reference, so setting it before a call decides the time of that
    // line. The log's parent folder does not exist yet; the host has to create it.
    FakeHost host(dir / "logs" / "host.jsonl", [&] { return now; });
    host.Call("HideSplash", {});
    now = 1.5;
    host.Call("OpenInputPopupWindow", {int32_t{2}, std::string("反馈")});
    now = 2.25;
    host.Call("RemoveLivePaper", {false});

    std::ifstream raw(host.LogFile());
    std::string first;
    std::getline(raw, first);
    // Compares the raw text to fix the key order and the "0.0" form, which a comparison of parsed
    // values would not notice.
    EXPECT_EQ(first, R"({"t":0.0,"method":"HideSplash","args":[]})");

    const auto lines = Lines(host.LogFile());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1],
              json::parse(R"({"t":1.5,"method":"OpenInputPopupWindow","args":[2,"反馈"]})"));
    EXPECT_EQ(lines[2], json::parse(R"({"t":2.25,"method":"RemoveLivePaper","args":[false]})"));
}

TEST_F(FakeHostTest, EveryCallSucceedsAndCalendarIdsCountUp) {
    FakeHost host(dir / "host.jsonl", [] { return 0.0; });
    const HostActivity::Args event{std::string("t"), std::string(""), std::string("1"),
                                   std::string("0"), std::string("")};
    EXPECT_EQ(json::parse(*host.Call("AddCalendarEvent", event)),
              json::parse(R"({"code":0,"data":"1"})"));
    EXPECT_EQ(json::parse(*host.Call("AddCalendarEvent", event))["data"], "2");
    for (const char* method : {"HasCalendarPermission", "InstallApk", "Vibrate", "Exit",
                               "DeleteCalendarEvents", "AnythingElse"}) {
        // Even a name no host knows succeeds here.
        EXPECT_EQ(json::parse(*host.Call(method, {}))["code"], 0) << method;
    }
    const auto info = json::parse(*host.Call("GetSystemInfo", {}));
    EXPECT_EQ(info["code"], 0);
    EXPECT_EQ(info["data"]["sdk"], "33");
    EXPECT_TRUE(host.HasMicrophone());
    // Two calendar calls, six from the loop and GetSystemInfo make nine lines; HasMicrophone is
    // not a logged call.
    EXPECT_EQ(Lines(host.LogFile()).size(), 9u);
}

TEST_F(FakeHostTest, EngineTimeByDefaultAndOneFilePerRun) {
    const auto file = dir / "host.jsonl";
    {
        FakeHost host(file);
        host.Call("Vibrate", {});
    }
    // A new host on the same path starts the log over, so the earlier Vibrate line is gone.
    FakeHost second(file);
    second.Call("Exit", {});
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["method"], "Exit");
    // With no clock passed in the time is not predictable, so only its type is checked.
    EXPECT_TRUE(lines[0]["t"].is_number());
}

// Playing a phone whose wallpaper service works, it answers as that host would, and its log
// shows the order: the call, then the messages it sent.
TEST_F(FakeHostTest, WallpaperServiceAnswersInThePhonesOrder) {
    FakeHost host(dir / "host.jsonl", [] { return 1.0; });
    host.wallpaperService = true;
    host.Call("SsetLivePaper", {});
    host.Call("RemoveLivePaper", {false});
    // Repeats the close with the wallpaper already off: OnLWPclosed is sent again, showHomeUI is
    // not.
    host.Call("RemoveLivePaper", {false});
    std::vector<std::string> log;
    for (const auto& line : Lines(host.LogFile())) {
        log.push_back(line.contains("method") ? "call " + line["method"].get<std::string>()
                                              : line["message"].get<std::string>());
    }
    EXPECT_EQ(log, (std::vector<std::string>{"call SsetLivePaper", "OnLWPopened", "hideHomeUI",
                                             "call RemoveLivePaper", "showHomeUI", "OnLWPclosed",
                                             "call RemoveLivePaper", "OnLWPclosed"}))
        << "closed twice: the home controls were shown the first time already";
}

}  // namespace
}  // namespace engine
