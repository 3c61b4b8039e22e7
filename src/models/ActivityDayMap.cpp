/*
 * Searches, replaces, appends and erases in a plain vector, comparing keys one by one. Put keeps
 * the keys unique, which is why Find and Remove can stop at the first match.
 */
#include "src/models/ActivityDayMap.h"

#include <algorithm>

namespace KeltoProject::Models {

ActivityPtr ActivityDayMap::Find(std::string_view localId) const {
    for (const auto& [key, activity] : _entries) {
        if (key == localId) return activity;
    }
    return nullptr;
}

void ActivityDayMap::Put(std::string localId, ActivityPtr activity) {
    for (auto& [key, existing] : _entries) {
        if (key == localId) {
            // Only the value changes, so the item keeps its place in the file order.
            existing = std::move(activity);
            return;
        }
    }
    _entries.emplace_back(std::move(localId), std::move(activity));
}

bool ActivityDayMap::Remove(std::string_view localId) {
    const auto it = std::find_if(_entries.begin(), _entries.end(),
                                 [&](const Entry& e) { return e.first == localId; });
    if (it == _entries.end()) return false;
    _entries.erase(it);
    return true;
}

}  // namespace KeltoProject::Models
