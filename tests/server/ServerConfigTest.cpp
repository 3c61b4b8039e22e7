/*
 * Writes small JSON files, loads them as server configurations and checks the values or the reason
 * for refusal. Loading starts from the defaults and replaces what the file names. Numbers must fit
 * their type exactly, and a fault raises ConfigError with text that points to the faulty part. The
 * last test loads the sample file found through an environment variable.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/base/Files.h"
#include "server/ServerConfig.h"
#include "src/core/CommonUtils.h"
#include "tests/src/net/NetTestSupport.h"

namespace {

using KeltoProject::DevServer::ConfigError;
using KeltoProject::DevServer::ServerConfig;
using KeltoProject::NetTesting::TempDir;

TEST(ServerConfig, DefaultsAnswerCurrentVersionAndAFineDay) {
    const ServerConfig c = ServerConfig::Defaults();
    EXPECT_EQ(c.version["state"], 0);
    EXPECT_FALSE(c.version["version"].get<std::string>().empty());
    EXPECT_EQ(c.weather["Weather"], "晴");
    EXPECT_TRUE(c.voiceReplies.empty());
    EXPECT_FALSE(c.testRoutes);
}

TEST(ServerConfig, PackageGivesMd5AndSizeFromTheFile) {
    TempDir dir;
    // The content is 13 bytes long, which is where the expected size "13" comes from. Size and
    // checksum are worked out from the file, so the configuration need not state them.
    engine::WriteFileAtomically(dir.Path() / "static/packages/app.apk", "package-bytes");
    engine::WriteFileAtomically(dir.Path() / "config.json", R"({
        "staticDir": "static",
        "version": {"version": "9.9.9", "description": "新版本", "package": "app.apk", "state": 2},
        "voiceReplies": [{"state": 0, "eventContent": "开会", "time": 1700000000},
                         {"code": 3000, "data": "busy"}],
        "testRoutes": true
    })");
    const ServerConfig c = ServerConfig::Load(dir.Path() / "config.json");
    EXPECT_EQ(c.version["md5"],
              KeltoProject::Commons::CommonUtils::Md5Encode(std::string_view("package-bytes")));
    EXPECT_EQ(c.version["size"], "13");
    EXPECT_EQ(c.version["state"], 2);
    // The "package" key is an instruction to the loader and is gone once the derived values are
    // filled in.
    EXPECT_FALSE(c.version.contains("package"));
    // The relative "static" is resolved against the folder of the configuration file, not the
    // working directory.
    EXPECT_EQ(c.staticDir, dir.Path() / "static");
    EXPECT_EQ(c.voiceReplies.size(), 2u);
    EXPECT_EQ(c.weather["Weather"], "晴");  // untouched parts keep their defaults
}

TEST(ServerConfig, UnusableFilesAreRefusedWithTheReason) {
    TempDir dir;
    // "reason" is a piece of text the error must contain, usually the faulty key or value, so a
    // file refused for some other cause does not pass. 4294967296 is 2^32, one past the largest
    // 32-bit unsigned value.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"not json", "config"},
        {"[1]", "object"},
        {R"({"version": {"package": "x.apk"}})", "staticDir"},
        {R"({"staticDir": ".", "version": {"package": "missing.apk"}})", "missing.apk"},
        {R"({"staticDir": ".", "version": {"package": "../x.apk"}})", "plain file name"},
        {R"({"maxBodyBytes": "big"})", "config"},
        {R"({"voiceReplies": [{"state": 0, "time": "tomorrow"}]})", "tomorrow"},
        // A number past its type is a fault in the file, not a value wrapped round or cut off.
        {R"({"maxBodyBytes": -1})", "maxBodyBytes"},
        {R"({"maxBodyBytes": 1e30})", "maxBodyBytes"},
        {R"({"maxBodyBytes": 2.5})", "maxBodyBytes"},
        {R"({"packageBytesPerSecond": -5})", "packageBytesPerSecond"},
        // No connection at all, or no time for a request, would refuse every client.
        {R"({"maxConnectionsPerAddress": 0})", "maxConnectionsPerAddress"},
        {R"({"maxConnectionsPerAddress": -16})", "maxConnectionsPerAddress"},
        {R"({"requestSeconds": 0})", "requestSeconds"},
        {R"({"requestSeconds": 4294967296})", "requestSeconds"},
        {R"({"requestSeconds": "10"})", "requestSeconds"},
        {R"({"fixedServerTime": 4294967296})", "fixedServerTime"},
        {R"({"fixedServerTime": -1})", "fixedServerTime"},
        {R"({"maxBodyBytes": 10, "fixedServerTime": 4294967444444444444444444444296})",
         "fixedServerTime"},
        {R"({"voiceReplies": [{"code": 99999999999, "data": null}]})", "code"},
        {R"({"voiceReplies": [{"code": "5"}]})", "code"},
        {R"({"recognizer": "whisper"})", "recognizer"},
        {R"({"recognizer": {"command": []}})", "recognizer"},
        {R"({"recognizer": {"command": ["whisper", 5]}})", "recognizer.command"},
        {R"({"recognizer": {"command": ["whisper", ""]}})", "recognizer.command"},
        {R"({"recognizer": {"command": ["whisper"], "seconds": 0}})", "seconds"},
    };
    for (const auto& c : cases) {
        // The same file is overwritten for each case, so only one configuration exists at a time.
        engine::WriteFileAtomically(dir.Path() / "c.json", c.text);
        try {
            ServerConfig::Load(dir.Path() / "c.json");
            // Reached only when Load returns normally. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const ConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

// Each number fits its own type to the last value.
TEST(ServerConfig, RecognizerIsACommandLineWithATimeLimit) {
    TempDir dir;
    engine::WriteFileAtomically(dir.Path() / "config.json",
                                R"({"recognizer": {"command": ["vosk-transcriber", "-i"],
                                                   "seconds": 20}})");
    const auto config = ServerConfig::Load(dir.Path() / "config.json");
    EXPECT_EQ(config.recognizerCommand, (std::vector<std::string>{"vosk-transcriber", "-i"}));
    EXPECT_EQ(config.recognizerSeconds, 20u);
    // Without a configured command the list is empty, so a recogniser has to be asked for.
    EXPECT_TRUE(ServerConfig::Defaults().recognizerCommand.empty());
}

TEST(ServerConfig, NumbersAtTheEdgesOfTheirTypeAreRead) {
    TempDir dir;
    // 4294967295 is 2^32 - 1 and -2147483648 is the lowest 32-bit signed value; one step further
    // is refused. A body limit of 0 is valid, unlike 0 connections or 0 seconds.
    engine::WriteFileAtomically(dir.Path() / "c.json",
                                R"({"maxBodyBytes": 0, "fixedServerTime": 4294967295,
                                    "voiceReplies": [{"code": -2147483648}]})");
    const ServerConfig edges = ServerConfig::Load(dir.Path() / "c.json");
    EXPECT_EQ(edges.maxBodyBytes, 0u);
    EXPECT_EQ(edges.fixedServerTime, 4294967295u);
    ASSERT_EQ(edges.voiceReplies.size(), 1u);
    EXPECT_EQ(edges.voiceReplies[0]["code"], -2147483648LL);
}

// What ./scripts/run serves: a short spoken dialogue, asking for the time and then getting it.
TEST(ServerConfig, TheSampleConfigScriptsADialogue) {
    const char* resources = std::getenv("KELTO_RESOURCES");
    // An unset variable gives a null pointer, so the test stops here before a path is built from
    // it.
    ASSERT_TRUE(resources);
    const ServerConfig c =
        ServerConfig::Load(std::filesystem::path(resources) / "devserver" / "sample.json");
    // The size is asserted first because the lines below index the first two replies.
    ASSERT_GE(c.voiceReplies.size(), 2u);
    EXPECT_EQ(c.voiceReplies[0]["state"], 1);
    EXPECT_EQ(c.voiceReplies[1]["state"], 0);
    // A time may be given as text: this one loads, while "tomorrow" is refused in the table above.
    EXPECT_TRUE(c.voiceReplies[1]["time"].is_string());
}

}  // namespace
