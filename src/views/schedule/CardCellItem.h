#pragma once

#include "src/models/ActivityData.h"

namespace KeltoProject::UiViews::Schedule {

// One card of the day: the item, whether it is done on this day, and whether its title takes
// two lines.
class CardCellItem {
  public:
    Models::ActivityPtr activity;
    bool isFinish = false;
    bool isBigSize = false;
};

}  // namespace KeltoProject::UiViews::Schedule
