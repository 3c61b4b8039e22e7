/*
 * Words a repeat rule in Chinese by a plain switch, with no state; any value outside the three
 * repeating rules gives an empty string.
 */
#include "src/views/schedule/RepeatText.h"

#include <fmt/format.h>

#include "src/core/DateText.h"

namespace KeltoProject::UiViews::Schedule {

using Commons::DateText;
using Models::RepeatStatus;

std::string RepeatText::Name(RepeatStatus rule) {
    switch (rule) {
        case RepeatStatus::EveryDay:
            return "每天";
        case RepeatStatus::EveryWeek:
            return "每周";
        case RepeatStatus::EveryMonth:
            return "每月";
        default:
            return "";
    }
}

std::string RepeatText::When(const Models::ActivityData& act) {
    const engine::DateTime& due = act.Deadline;
    switch (act.RRuleType) {
        case RepeatStatus::EveryDay:
            return "每天 " + DateText::Clock(due);
        case RepeatStatus::EveryWeek:
            // The prefix is 每 alone because the weekday text brings its own 周, as in 每周五.
            return "每" + DateText::ShortWeekday(due) + " " + DateText::Clock(due);
        case RepeatStatus::EveryMonth:
            // The day has no padding: the 5th reads 每月5日.
            return fmt::format("每月{}日 {}", due.Day(), DateText::Clock(due));
        default:
            return "";
    }
}

}  // namespace KeltoProject::UiViews::Schedule
