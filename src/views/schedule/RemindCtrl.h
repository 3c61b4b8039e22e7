#pragma once

#include "src/views/pages/global/Look.h"
#include "src/views/schedule/ChoiceRow.h"

namespace engine::ui {
class Node;
}

namespace KeltoProject::UiViews::Schedule {

// The reminder pop-up's two options: remind at the deadline (0) or not at all (-2).
class RemindCtrl {
  public:
    static constexpr int RemindValue = 0;
    static constexpr int NoRemindValue = -2;

    // Builds the options ("RemindCtrl") under parent.
    explicit RemindCtrl(engine::ui::Node& parent);

    // -2 selects no reminder, 0 the reminder; any other value changes nothing.
    void Init(int advanceTime);
    int GetResult() const;

    void OnNoRemindChange(bool on);
    void OnRemindChange(bool on);

    engine::ui::Node* root = nullptr;
    ChoiceRow NoRemind, Remind;
    engine::ui::Text* NoRemindLabel = nullptr;
    engine::ui::Text* RemindLabel = nullptr;
    engine::ui::Color colorOn = Look::Chosen.ink;
    engine::ui::Color colorOff = Look::TextMain;
};

}  // namespace KeltoProject::UiViews::Schedule
