/*
 * Checks how a command line becomes a ShellOptions value. Parse picks out its own options, with
 * the value in the next argument or after an equals sign, and keeps the others in their order for
 * the app. Options are also checked against each other: a start time needs the virtual clock, and
 * headless needs a script.
 */
#include "engine/shell/ShellOptions.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ShellOptions, ReadsItsOwnOptionsAndPassesTheRestOn) {
    const auto o =
        ShellOptions::Parse({"--headless", "--data-dir", "/tmp/d", "--clock", "virtual",
                             "--now=2025-03-05T10:30:00", "--size", "720x1560", "--script", "a.txt",
                             "--snapshot-dir", "out", "--server", "http://x"});
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.virtualClock);
    EXPECT_EQ(o.script, "a.txt");
    EXPECT_EQ(o.snapshotDir, "out");
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1560);
    // Must hold before now is dereferenced on the next line.
    ASSERT_TRUE(o.now);
    EXPECT_EQ(*o.now, DateTime(2025, 3, 5, 10, 30, 0, DateTimeKind::Local));
    EXPECT_EQ(o.appArgs,
              (std::vector<std::string>{"--data-dir", "/tmp/d", "--server", "http://x"}));
}

TEST(ShellOptions, DefaultsToAWindowWithTheSystemClock) {
    const auto o = ShellOptions::Parse({});
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.virtualClock);
    EXPECT_FALSE(o.width);
    EXPECT_FALSE(o.now);
}

TEST(ShellOptions, RejectsBadValues) {
    // 0x100 is read as width 0 and height 100, not as a hexadecimal number. The dates fail for
    // month 13, for a missing time of day and for hour 25.
    const std::vector<std::vector<std::string>> cases{
        {"--size", "1080"},
        {"--size", "1080x"},
        {"--size", "0x100"},
        {"--size", "1080x2340x3"},
        {"--size", "-5x100"},
        {"--size"},
        {"--clock", "fast"},
        {"--clock", "virtual", "--now", "2025-13-05T10:30:00"},
        {"--clock", "virtual", "--now", "2025-03-05"},
        {"--clock", "virtual", "--now", "2025-03-05T25:00"},
        {"--now", "2025-03-05T10:30:00"},  // without a virtual clock
        {"--headless"},                    // without a script
    };
    for (const auto& args : cases) {
        // Prints the last argument to identify the case, which needs each list to be non-empty.
        EXPECT_THROW(ShellOptions::Parse(args), std::invalid_argument) << args.back();
    }
}

// Seconds may be left out and then count as zero.
TEST(ShellOptions, NowWithoutSeconds) {
    EXPECT_EQ(ParseLocalDateTime("2025-03-05T10:30"),
              DateTime(2025, 3, 5, 10, 30, 0, DateTimeKind::Local));
}

}  // namespace
}  // namespace engine
