/*
 * Pairs a key with its value, both value-initialized by default.
 */
#pragma once

namespace KeltoProject::Models::Net {

template <class K, class V>
struct LRUEntity {
    K Key{};
    V Value{};
};

}  // namespace KeltoProject::Models::Net
