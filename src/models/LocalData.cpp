/*
 * Moves the one-time items between the sorted map used in memory and the list form of the file;
 * both directions share the day maps instead of copying them.
 */
#include "src/models/LocalData.h"

#include <string>

namespace KeltoProject::Models {

void LocalData::ConvertToUse() {
    std::map<int32_t, DayMapPtr> days;
    for (const auto& item : StorageActivitySortList) {
        if (!days.emplace(item.id, item.data).second) {
            throw DataFormatError("two entries for day " + std::to_string(item.id));
        }
    }
    // Reached only when no day repeats; a throw above leaves the old map untouched.
    ActivitySortList = std::move(days);
}

void LocalData::ConvertToStorage() {
    StorageActivitySortList.clear();
    StorageActivitySortList.reserve(ActivitySortList.size());
    for (const auto& [day, map] : ActivitySortList) {
        StorageActivitySortList.push_back({day, map});
    }
}

int32_t LocalData::DayNumber(const engine::DateTime& date) {
    // Month and day take two digits each, so numeric order is date order.
    return date.Year() * 10000 + date.Month() * 100 + date.Day();
}

}  // namespace KeltoProject::Models
