#pragma once

#include <cstdint>
#include <list>
#include <unordered_map>
#include <utility>

#include "src/net/LRUEntity.h"

namespace KeltoProject::Models::Net {

// A cache of at most `capacity` entries that evicts the least recently used one. Subclasses
// decide what eviction means (OnRemove). Main thread only.
template <class K, class V>
class LRUCache {
  public:
    explicit LRUCache(int32_t capacity) : _capacity(capacity) {}
    virtual ~LRUCache() = default;

    // A present key gets the new value and becomes the most recently used; the old value is
    // not passed to OnRemove. A new key beyond capacity evicts the least recently used entry.
    virtual void Add(const K& key, V value) {
        if (const auto it = _dictionary.find(key); it != _dictionary.end()) {
            it->second->Value = std::move(value);
            _linkList.splice(_linkList.begin(), _linkList, it->second);
            return;
        }
        if (static_cast<int64_t>(_linkList.size()) >= _capacity && !_linkList.empty()) {
            // Reuse the evicted node for the new entry.
            auto last = std::prev(_linkList.end());
            _dictionary.erase(last->Key);
            OnRemove(*last);
            _linkList.splice(_linkList.begin(), _linkList, last);
        } else {
            _linkList.emplace_front();
        }
        _linkList.front().Key = key;
        _linkList.front().Value = std::move(value);
        _dictionary[key] = _linkList.begin();
    }

    virtual void OnRemove(LRUEntity<K, V>& removeEntity) = 0;

    // The value, now the most recently used; nullptr for an absent key.
    virtual V* Get(const K& key) {
        const auto it = _dictionary.find(key);
        if (it == _dictionary.end()) return nullptr;
        _linkList.splice(_linkList.begin(), _linkList, it->second);
        return &it->second->Value;
    }

    int32_t Count() const { return static_cast<int32_t>(_linkList.size()); }

  protected:
    int32_t _capacity;
    std::list<LRUEntity<K, V>> _linkList;  // most recently used first
    std::unordered_map<K, typename std::list<LRUEntity<K, V>>::iterator> _dictionary;
};

}  // namespace KeltoProject::Models::Net
