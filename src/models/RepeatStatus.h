#pragma once

namespace KeltoProject::Models {

// How an item repeats; stored in the file as its number.
enum class RepeatStatus : int {
    NoRepeat = 0,
    EveryDay = 1,
    EveryWeek = 2,
    EveryMonth = 3,
};

}  // namespace KeltoProject::Models
