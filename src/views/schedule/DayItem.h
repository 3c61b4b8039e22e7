#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "src/schedule/LunDayData.h"

namespace engine::ui {
struct PointerEvent;
}

namespace KeltoProject::UiViews::Schedule {

// What one cell of the month grid shows. A hidden item is a blank before the 1st.
class DayItem {
  public:
    int32_t Year = 0;
    int32_t Month = 0;
    int32_t Day = 0;
    std::string Tips;         // the lunar text under the number
    bool isFestival = false;  // Tips names a festival or a solar term
    bool isHidden = false;
    Commons::LunDayData LunData;
    bool hasPlan = false;
    // A swipe that starts on a cell belongs to the grid.
    std::function<void(engine::ui::PointerEvent&)> OnDragStart;
    std::function<void(engine::ui::PointerEvent&)> OnDragEnd;
};

}  // namespace KeltoProject::UiViews::Schedule
