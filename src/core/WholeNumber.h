#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>
#include <utility>

namespace KeltoProject::Commons {

// An integer read from outside JSON: a whole number in T's range, else nothing. The parser keeps
// 3.0 and 1e300 as floats, and a float cast to an integer out of its range is undefined, so no
// float is taken at all.
template <class T, class Json = nlohmann::json>
requires(std::is_integral_v<T> &&
         !std::is_same_v<T, bool>) std::optional<T> WholeNumber(const Json& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.template get<uint64_t>();
        if (std::in_range<T>(u)) return static_cast<T>(u);
    } else if (v.is_number_integer()) {
        const auto i = v.template get<int64_t>();
        if (std::in_range<T>(i)) return static_cast<T>(i);
    }
    return std::nullopt;
}

}  // namespace KeltoProject::Commons
