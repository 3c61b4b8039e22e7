#pragma once

#include <functional>
#include <memory>

#include "src/core/ReminderSettings.h"

namespace engine::ui {
class Node;
}  // namespace engine::ui

namespace KeltoProject::UiViews::Schedule {
class TimePickerScrollView;
}  // namespace KeltoProject::UiViews::Schedule

namespace KeltoProject::UiViews::Setting {

// A small pop-up of two hour:minute wheels, from and to, for the quiet hours.
class QuietHoursChooser {
  public:
    explicit QuietHoursChooser(engine::ui::Node& parent);
    ~QuietHoursChooser();

    void Open(const QuietHours& hours);
    void Close();
    bool IsOpen() const;
    QuietHours Chosen() const;

    // Called with the chosen hours when the user confirms.
    std::function<void(const QuietHours&)> OnConfirm;

  private:
    using Wheel = Schedule::TimePickerScrollView;
    static std::unique_ptr<Wheel> Column(engine::ui::Node& card, const char* name, float left,
                                         int count);

    engine::ui::Node* root = nullptr;
    std::unique_ptr<Wheel> FromHour;
    std::unique_ptr<Wheel> FromMinute;
    std::unique_ptr<Wheel> ToHour;
    std::unique_ptr<Wheel> ToMinute;
};

}  // namespace KeltoProject::UiViews::Setting
