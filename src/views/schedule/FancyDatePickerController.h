#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/base/DateTime.h"
#include "src/views/schedule/TimePickerScrollView.h"

namespace engine::ui {
class Node;
}

namespace KeltoProject::UiViews::Schedule {

// The editor's date-time wheel: a date, an hour and a minute column.
class FancyDatePickerController {
  public:
    static constexpr int DaysAhead = 730;

    // Builds the wheel ("TimePicker") under parent, filling it.
    explicit FancyDatePickerController(engine::ui::Node& parent);

    // Fills the columns and moves each to defaultTime at once. The date column starts at the
    // earlier of today and that day and runs DaysAhead days from that day on.
    void Init(const engine::DateTime& defaultTime);
    // "yyyy-MM-dd HH:mm" of the chosen item of each column.
    std::string ResultVal() const;
    // ResultVal read as a local wall-clock time (0 seconds); nothing when it does not read.
    std::optional<engine::DateTime> Result() const;

    engine::ui::Node* root = nullptr;
    std::unique_ptr<TimePickerScrollView> DateView;
    std::unique_ptr<TimePickerScrollView> HourView;
    std::unique_ptr<TimePickerScrollView> MinView;
};

}  // namespace KeltoProject::UiViews::Schedule
