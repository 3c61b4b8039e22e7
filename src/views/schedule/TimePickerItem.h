#pragma once

#include <string>

namespace KeltoProject::UiViews::Schedule {

// One entry of a wheel column: what it reads back as, and what it shows.
struct TimePickerItem {
    std::string value;
    std::string Text;
    bool IsFocus = false;  // kept for the layout's sake; nothing reads it
};

}  // namespace KeltoProject::UiViews::Schedule
