/*
 * Pins the three lookups that turn check-in totals into something to show: a level with its
 * progress from the total count, and a badge from a count of days, each tried on both sides of its
 * edges.
 */
#include "src/checkin/SignLevels.h"

#include <gtest/gtest.h>

namespace KeltoProject::Controllers {
namespace {

struct LevelCase {
    int32_t total;
    int level;
    int32_t done;
    int32_t span;
};

class SignLevelsLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(SignLevelsLevelTest, LevelAndProgress) {
    const LevelCase c = GetParam();
    EXPECT_EQ(SignLevels::Level(c.total), c.level) << c.total;
    const auto progress = SignLevels::ProgressOf(c.total);
    EXPECT_EQ(progress.done, c.done) << c.total;
    EXPECT_EQ(progress.span, c.span) << c.total;
}

// Level n spans n * n check-ins: level 2 covers totals 1 to 4 and level 3 covers 5 to 13, so a
// total of 13 has done 8 of 9. Level 12 is the last, and there done keeps growing past the span:
// 900 - 506 = 394.
INSTANTIATE_TEST_SUITE_P(Totals, SignLevelsLevelTest,
                         ::testing::Values(LevelCase{0, 1, 0, 1},    // first open
                                           LevelCase{-3, 1, 0, 1},   // a damaged total
                                           LevelCase{1, 2, 0, 4},    // each entry starts a level
                                           LevelCase{4, 2, 3, 4},    //
                                           LevelCase{5, 3, 0, 9},    //
                                           LevelCase{13, 3, 8, 9},   //
                                           LevelCase{14, 4, 0, 16},  //
                                           LevelCase{505, 11, 120, 121}, LevelCase{506, 12, 0, 144},
                                           LevelCase{650, 12, 144, 144},  // past the last span
                                           LevelCase{900, 12, 394, 144}));

// Fraction stops at 1 even though 394 / 144 is more; a total of 4 gives 3 / 4.
TEST(SignLevelsProgress, BarIsEmptyAtZeroAndFullPastTheLastLevel) {
    EXPECT_EQ(SignLevels::ProgressOf(0).Fraction(), 0.0f);
    EXPECT_FLOAT_EQ(SignLevels::ProgressOf(4).Fraction(), 0.75f);
    EXPECT_FLOAT_EQ(SignLevels::ProgressOf(900).Fraction(), 1.0f);
}

// The upper bounds 5, 10, 20 and 40 still belong to the lower badge, and a negative count gets
// badge 0.
TEST(SignLevelsBadge, ByDayCountAtEachEdge) {
    const std::pair<int32_t, int> cases[] = {{0, 0},  {5, 0},  {6, 1},  {10, 1}, {11, 2}, {20, 2},
                                             {21, 3}, {40, 3}, {41, 4}, {80, 4}, {81, 5}, {-1, 0}};
    for (const auto& [days, badge] : cases) EXPECT_EQ(SignLevels::Badge(days), badge) << days;
}

}  // namespace
}  // namespace KeltoProject::Controllers
