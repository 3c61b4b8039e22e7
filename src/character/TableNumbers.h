#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/core/WholeNumber.h"

namespace KeltoProject::Controllers {

// Numbers of the interaction tables. A float where an id belongs, or a number past the type's
// range, is a bad row (a type_error the table reader reports), never a cast out of range.
inline int32_t TableId(const nlohmann::ordered_json& v, const char* what) {
    const auto id = Commons::WholeNumber<int32_t>(v);
    if (!id) {
        throw nlohmann::ordered_json::type_error::create(
            302, std::string(what) + " must be a whole number in range", &v);
    }
    return *id;
}

inline std::vector<int32_t> TableIds(const nlohmann::ordered_json& v, const char* what) {
    if (!v.is_array()) {
        throw nlohmann::ordered_json::type_error::create(
            302, std::string(what) + " must be a list of ids", &v);
    }
    std::vector<int32_t> ids;
    ids.reserve(v.size());
    for (const auto& id : v) ids.push_back(TableId(id, what));
    return ids;
}

// The list under `key`, empty when the row has none.
inline std::vector<int32_t> TableIdsIfAny(const nlohmann::ordered_json& row, const char* key) {
    if (!row.contains(key) || row.at(key).is_null()) return {};
    return TableIds(row.at(key), key);
}

inline float TableSeconds(const nlohmann::ordered_json& v, const char* what) {
    const double s = v.is_number() ? v.get<double>() : -1;
    if (!(s >= 0 && s <= std::numeric_limits<float>::max())) {
        throw nlohmann::ordered_json::type_error::create(
            302, std::string(what) + " must be a number of seconds", &v);
    }
    return static_cast<float>(s);
}

}  // namespace KeltoProject::Controllers
