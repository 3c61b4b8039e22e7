#pragma once

#include <cstdint>

#include "src/models/ActivityDayMap.h"

namespace KeltoProject::Models {

// One day of the stored form: the day number and that day's items.
struct ActivityConvertItem {
    int32_t id = 0;
    DayMapPtr data = std::make_shared<ActivityDayMap>();
};

}  // namespace KeltoProject::Models
