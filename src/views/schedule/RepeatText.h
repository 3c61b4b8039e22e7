#pragma once

#include <string>

#include "src/models/ActivityData.h"

namespace KeltoProject::UiViews::Schedule {

// How a repeating item reads: the card's short rule, and the rule with its day and time.
class RepeatText {
public:
    // "每天", "每周", "每月"; empty for an item that does not repeat.
    static std::string Name(Models::RepeatStatus rule);
    // "每天 09:30", "每周五 09:30", "每月10日 09:30"; empty for an item that does not repeat.
    static std::string When(const Models::ActivityData& act);
};

}  // namespace KeltoProject::UiViews::Schedule
