#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <vector>

#include "engine/base/DateTime.h"
#include "src/models/ActivityConvertItem.h"
#include "src/models/ActivityData.h"

namespace KeltoProject::Models {

// A document that does not make a valid store (bad JSON, wrong value types, two entries for
// one day).
class DataFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The root of the store: one-time items by day number, repeating items in a list.
class LocalData {
  public:
    // One-time items by day number, days ascending. Not written to the file.
    std::map<int32_t, DayMapPtr> ActivitySortList;
    // The stored form of ActivitySortList, one entry a day, ascending.
    std::vector<ActivityConvertItem> StorageActivitySortList;
    // Repeating items, in the order they were added.
    std::vector<ActivityPtr> RRuleList;

    // Right after reading: ActivitySortList from the stored form. Throws DataFormatError when
    // two entries share a day number.
    void ConvertToUse();
    // Right before writing: the stored form from ActivitySortList, sharing its day maps.
    void ConvertToStorage();

    // yyyyMMdd as an integer, e.g. 20240315.
    static int32_t DayNumber(const engine::DateTime& date);
};

}  // namespace KeltoProject::Models
