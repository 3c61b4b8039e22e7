#include <gtest/gtest.h>

#include "server/WavCheck.h"
#include "tests/src/net/NetTestSupport.h"

namespace {

using KeltoProject::DevServer::WavCheck;
using KeltoProject::NetTesting::MakeWav;

TEST(WavCheck, AcceptsOnly8kMono16BitUpTo15Seconds) {
    const std::string good = MakeWav(8000, 1, 16, 2);
    std::string odd = good;
    odd[40] = 1;  // data size 1 more than a whole sample count: half a sample
    const struct {
        const char* what;
        std::string bytes;
        bool ok;
    } cases[] = {
        {"two seconds", good, true},
        {"exactly 15 s", MakeWav(8000, 1, 16, 15), true},
        {"over 15 s", MakeWav(8000, 1, 16, 15.01), false},
        {"16 kHz", MakeWav(16000, 1, 16, 1), false},
        {"stereo", MakeWav(8000, 2, 16, 1), false},
        {"8-bit", MakeWav(8000, 1, 8, 1), false},
        {"truncated data", good.substr(0, good.size() - 10), false},
        {"header only", good.substr(0, 20), false},
        {"not RIFF", "RIFX" + good.substr(4), false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        const auto problem = WavCheck::Problem(c.bytes);
        EXPECT_EQ(!problem.has_value(), c.ok) << c.what << ": " << problem.value_or("accepted");
    }
    EXPECT_TRUE(WavCheck::Problem(odd).has_value());
}

}  // namespace
