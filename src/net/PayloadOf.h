/*
 * Converts JSON data by picking a specialization from the target type: plain types go to
 * nlohmann's get after a null check, optionals turn null into nullopt, json passes through, and
 * integers are checked for kind and range.
 */
#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace KeltoProject::Models::Net {

// Turns an envelope's "data" into the caller's type; throws when it does not fit. JSON null is
// accepted only by std::optional payloads and by nlohmann::json itself.
template <class T>
struct PayloadOf {
    static T From(const nlohmann::json& data) {
        if (data.is_null()) throw std::runtime_error("data is null");
        return data.get<T>();
    }
};
template <class T>
struct PayloadOf<std::optional<T>> {
    static std::optional<T> From(const nlohmann::json& data) {
        if (data.is_null()) return std::nullopt;
        return PayloadOf<T>::From(data);
    }
};
template <>
struct PayloadOf<nlohmann::json> {
    static nlohmann::json From(const nlohmann::json& data) { return data; }
};
template <class T>
requires std::is_integral_v<T>
struct PayloadOf<T> {
    static T From(const nlohmann::json& data) {
        // For a float, get would silently cut 1.5 down to 1, so anything but an integer is refused
        // first.
        if (!data.is_number_integer()) throw std::runtime_error("data is not an integer");
        if (data.is_number_unsigned()) {
            const auto u = data.get<uint64_t>();
            // For int32_t, 3000000000 exceeds 2147483647 and throws instead of wrapping.
            if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
                throw std::runtime_error("data is out of range");
            }
            return static_cast<T>(u);
        }
        const auto i = data.get<int64_t>();
        // A json built from a signed C++ integer stays signed even when positive, so both bounds
        // matter; an unsigned T has minimum 0, which rejects -1.
        if (i < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            (i > 0 &&
             static_cast<uint64_t>(i) > static_cast<uint64_t>(std::numeric_limits<T>::max()))) {
            throw std::runtime_error("data is out of range");
        }
        return static_cast<T>(i);
    }
};

}  // namespace KeltoProject::Models::Net
