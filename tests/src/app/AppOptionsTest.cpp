/*
 * Checks how a list of command-line arguments becomes option values. One case sets the options,
 * reads the fields back and then parses an empty list for the defaults; the other passes lists
 * that must make Parse throw std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "src/app/AppOptions.h"

namespace KeltoProject::App {
namespace {

TEST(AppOptions, ReadsEveryOptionInBothSpellings) {
    // Values follow their option either as the next argument or after an equals sign. The server
    // root goes in with a trailing slash and must come out without it.
    const auto o = AppOptions::Parse({"--data-dir", "/tmp/d", "--settings=/tmp/s.json", "--server",
                                      "http://127.0.0.1:8765/", "--host=fake", "--host-log",
                                      "/tmp/h.jsonl", "--deeplink", "KeltoProject://Schedule",
                                      "--seed", "7", "--mic", "/tmp/sentence.wav"});
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.settings, "/tmp/s.json");
    EXPECT_EQ(o.server, "http://127.0.0.1:8765") << "the root is joined with /path";
    EXPECT_EQ(o.host, AppOptions::Host::Fake);
    EXPECT_EQ(o.hostLog, "/tmp/h.jsonl");
    EXPECT_EQ(o.deeplink, "KeltoProject://Schedule");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.mic, "/tmp/sentence.wav");
    EXPECT_FALSE(o.help);

    const auto defaults = AppOptions::Parse({});
    EXPECT_EQ(defaults.host, AppOptions::Host::Desktop);
    EXPECT_FALSE(defaults.server);
    EXPECT_FALSE(defaults.seed);
    EXPECT_FALSE(defaults.mic) << "no virtual microphone unless asked for";
    EXPECT_TRUE(AppOptions::Parse({"--help"}).help);
}

TEST(AppOptions, RefusesWhatItCannotUse) {
    // 4294967296 is 2^32, one more than an unsigned 32-bit integer holds, so it has to be refused
    // and not wrap to 0.
    const std::vector<std::vector<std::string>> bad{
        {"--host", "phone"}, {"--server", "127.0.0.1:8765"}, {"--server", "file:///etc/passwd"},
        {"--data-dir"},      {"--colour", "blue"},           {"--seed", "-1"},
        {"--seed", "7x"},    {"--seed", "4294967296"},       {"--seed", ""},
        {"--mic", ""},
    };
    for (const auto& args : bad) {
        // front() needs a non-empty list, so a new row must hold at least one argument.
        SCOPED_TRACE(args.front());
        EXPECT_THROW(AppOptions::Parse(args), std::invalid_argument);
    }
}

}  // namespace
}  // namespace KeltoProject::App
