#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/DateTime.h"
#include "src/checkin/HabitMap.h"

namespace KeltoProject::Models {

// The check-in counters as "sd.data" holds them (encrypted JSON, keys in field order).
class SignDataModel {
  public:
    int32_t SignCountToday = 0;
    // The day the "today" values belong to.
    engine::DateTime ThisDate{2020, 1, 1};
    int32_t SignCount = 0;
    int32_t SignDays = 0;
    HabitMap<int32_t> SignDataSingle;
    HabitMap<bool> SignStatus;
    HabitMap<bool> SignSettingItemStatus;

    // The nine habits in the order a first start lists them.
    static const std::vector<std::string>& Habits();
    // A first start: nothing done, every habit shown.
    static SignDataModel Defaults();

    std::string ToJson() const;
    // Missing keys keep the defaults of an empty model (maps empty); wrong types, numbers out of
    // 32-bit range and text that is not JSON throw Models::DataFormatError.
    static SignDataModel FromJson(std::string_view json);
};

}  // namespace KeltoProject::Models
