#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "src/core/WholeNumber.h"

namespace KeltoProject::Models::Net {

// Reading reply records: missing or null members keep their defaults; a member of another type
// throws, as does a record that is not an object.
template <class T>
void ReadMember(const nlohmann::json& j, const char* key, T& field) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        const auto value = Commons::WholeNumber<T>(*it);
        if (!value) {
            throw nlohmann::json::type_error::create(
                302, std::string(key) + " must be a whole number in range", &*it);
        }
        field = *value;
    } else {
        it->get_to(field);
    }
}

inline void RequireObject(const nlohmann::json& j, const char* what) {
    if (!j.is_object()) throw std::runtime_error(std::string(what) + " must be a JSON object");
}

}  // namespace KeltoProject::Models::Net
