#pragma once

#include <optional>
#include <string>

#include "engine/base/DateTime.h"
#include "src/models/RepeatStatus.h"

namespace KeltoProject::Sentence {

// What a voice or typed sentence still lacks; the numbers are the voice server's states.
enum class SentenceState : int {
    Ready = 0,
    NeedsTime = 1,
    NeedsTitle = 2,
};

// A schedule sentence read into the fields of an item.
struct ParsedSentence {
    std::string Title;
    std::optional<engine::DateTime> When;  // local wall-clock time, whole minutes
    Models::RepeatStatus Repeat = Models::RepeatStatus::NoRepeat;
    int AdvanceMinutes = 0;  // reminder minutes before; -2 no reminder (as the editor stores it)
    SentenceState State = SentenceState::NeedsTime;
    // The time had already passed where it was said, so the next one was taken.
    bool MovedToNext = false;
    // "工作日": a rule the schedule cannot hold, so only the first workday is set.
    bool WorkdaysOnly = false;
};

}  // namespace KeltoProject::Sentence
