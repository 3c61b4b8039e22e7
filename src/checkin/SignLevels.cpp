/*
 * Maps check-in totals to levels and day counts to badges through fixed thresholds, keeping no
 * state.
 */
#include "src/checkin/SignLevels.h"

#include <algorithm>

namespace KeltoProject::Controllers {

float SignLevels::Progress::Fraction() const {
    if (span <= 0 || done <= 0) return 0;
    return std::min(1.0f, static_cast<float>(done) / static_cast<float>(span));
}

int SignLevels::Level(int32_t total) {
    for (int level = 1; level < 12; ++level) {
        if (total < leveldata[static_cast<size_t>(level)]) return level;
    }
    // Totals from 506 up stay at level 12, so the last table entry only marks where its bar is
    // full.
    return 12;
}

// A total of 20 is level 4, which runs from 14 to 30, so done is 6 and span is 16.
SignLevels::Progress SignLevels::ProgressOf(int32_t total) {
    const auto level = static_cast<size_t>(Level(total));
    const int32_t start = leveldata[level - 1];
    return {std::max(0, total - start), leveldata[level] - start};
}

int SignLevels::Badge(int32_t days) {
    if (days <= 5) return 0;
    if (days <= 10) return 1;
    if (days <= 20) return 2;
    if (days <= 40) return 3;
    if (days <= 80) return 4;
    return 5;
}

}  // namespace KeltoProject::Controllers
