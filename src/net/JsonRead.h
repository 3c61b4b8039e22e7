#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace KeltoProject::Models::Net {

// An integer field takes whole numbers in its range only: a fraction or a huge number cast to
// it would be undefined, not merely wrong.
template <class T>
T WholeNumber(const nlohmann::json& v, const char* key) {
    const bool fits = v.is_number_unsigned()
                          ? std::in_range<T>(v.get<uint64_t>())
                          : v.is_number_integer() && std::in_range<T>(v.get<int64_t>());
    if (!fits) {
        throw nlohmann::json::type_error::create(
            302, std::string(key) + " must be a whole number in range", &v);
    }
    return v.is_number_unsigned() ? static_cast<T>(v.get<uint64_t>())
                                  : static_cast<T>(v.get<int64_t>());
}

// Reading reply records: missing or null members keep their defaults; a member of another type
// throws, as does a record that is not an object.
template <class T>
void ReadMember(const nlohmann::json& j, const char* key, T& field) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        field = WholeNumber<T>(*it, key);
    } else {
        it->get_to(field);
    }
}

inline void RequireObject(const nlohmann::json& j, const char* what) {
    if (!j.is_object()) throw std::runtime_error(std::string(what) + " must be a JSON object");
}

}  // namespace KeltoProject::Models::Net
