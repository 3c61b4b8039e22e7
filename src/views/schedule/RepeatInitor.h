#pragma once

#include <vector>

#include "engine/base/DateTime.h"
#include "src/models/RepeatStatus.h"
#include "src/views/pages/global/Look.h"
#include "src/views/schedule/ChoiceRow.h"

namespace engine::ui {
class Node;
class Toggle;
}  // namespace engine::ui

namespace KeltoProject::UiViews::Schedule {

// The repeat pop-up's options: one of no repeat, daily, weekly and monthly. The weekly and
// monthly labels name the weekday and day of the deadline they describe.
class RepeatInitor {
  public:
    // Builds the four options ("RepeatInitor") under parent.
    explicit RepeatInitor(engine::ui::Node& parent);

    void Init(Models::RepeatStatus defaultStatus, const engine::DateTime& dateTime);
    // The first option that is on; NoRepeat when none is.
    Models::RepeatStatus GetResult() const;

    void OnNoRepeatChange(bool on);
    void OnEveryDayChange(bool on);
    void OnEveryWeekChange(bool on);
    void OnEveryMonthChange(bool on);

    engine::ui::Node* root = nullptr;
    ChoiceRow NoRepeat, EveryDay, EveryWeek, EveryMonth;
    engine::ui::Text* NoRepeatLabel = nullptr;
    engine::ui::Text* EveryDayLabel = nullptr;
    engine::ui::Text* EveryWeekLabel = nullptr;
    engine::ui::Text* EveryMonthLabel = nullptr;
    engine::ui::Color colorOn = Look::Chosen.ink;
    engine::ui::Color colorOff = Look::TextMain;

  private:
    Models::RepeatStatus _status = Models::RepeatStatus::NoRepeat;
    // In RepeatStatus order, so an option's index is its value.
    std::vector<engine::ui::Toggle*> _toggles;
    engine::DateTime _dateTime;
};

}  // namespace KeltoProject::UiViews::Schedule
