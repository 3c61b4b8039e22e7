#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace KeltoProject::Models {

// Per habit, in the order the habits were added (the grid and the settings list show them so).
// Nine entries at most, so a plain list serves as the map.
template <class T>
class HabitMap {
  public:
    using Entry = std::pair<std::string, T>;
    using iterator = typename std::vector<Entry>::iterator;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    // The habit's value, added at the end (with T's default) when missing.
    T& operator[](const std::string& key) {
        if (auto it = find(key); it != end()) return it->second;
        return _entries.emplace_back(key, T{}).second;
    }
    iterator find(const std::string& key) {
        return std::find_if(begin(), end(), [&](const Entry& e) { return e.first == key; });
    }
    const_iterator find(const std::string& key) const {
        return std::find_if(begin(), end(), [&](const Entry& e) { return e.first == key; });
    }
    void erase(const std::string& key) {
        if (auto it = find(key); it != end()) _entries.erase(it);
    }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    bool operator==(const HabitMap&) const = default;

  private:
    std::vector<Entry> _entries;
};

}  // namespace KeltoProject::Models
