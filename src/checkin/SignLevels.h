#pragma once

#include <array>
#include <cstdint>

namespace KeltoProject::Controllers {

// Levels from the total of check-ins, and the badge a habit has earned by its day count.
class SignLevels {
  public:
    SignLevels() = delete;

    // The total at which each level starts: level L runs from entry L - 1 up to entry L.
    static constexpr std::array<int32_t, 13> leveldata{0,   1,   5,   14,  30,  55, 91,
                                                       140, 204, 285, 385, 506, 650};

    struct Progress {
        int32_t done = 0;  // check-ins into the level
        int32_t span = 1;  // check-ins the level spans
        // 0 .. 1 of the bar; full past the last level's span.
        float Fraction() const;
    };

    // 1 .. 12; a total below 1 (or a negative one) is level 1.
    static int Level(int32_t total);
    static Progress ProgressOf(int32_t total);
    // 0 (none) for 5 days or fewer, then 1 .. 5.
    static int Badge(int32_t days);
};

}  // namespace KeltoProject::Controllers
