#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/models/ActivityData.h"

namespace KeltoProject::Models {

// The one-time items of one day, keyed by LocalId, in the order they were put in (the file
// keeps that order). A day holds a handful of items, so a linear search is the fast one.
class ActivityDayMap {
  public:
    using Entry = std::pair<std::string, ActivityPtr>;

    ActivityPtr Find(std::string_view localId) const;
    // Replaces the entry with the same key in place, or appends a new one.
    void Put(std::string localId, ActivityPtr activity);
    // False when there was no such key.
    bool Remove(std::string_view localId);

    bool Empty() const { return _entries.empty(); }
    size_t Size() const { return _entries.size(); }
    std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return _entries.end(); }
    void Reserve(size_t n) { _entries.reserve(n); }

  private:
    std::vector<Entry> _entries;
};

using DayMapPtr = std::shared_ptr<ActivityDayMap>;

}  // namespace KeltoProject::Models
