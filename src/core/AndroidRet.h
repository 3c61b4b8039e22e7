#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "src/core/WholeNumber.h"

namespace KeltoProject::Commons {

// The envelope of every host reply: {"code": 0 for success, "data": payload}.
template <class T>
struct AndroidRet {
    int32_t code = 0;
    T data{};

    // Nothing unless `text` is a JSON object with a 32-bit integer "code"; a missing or null
    // "data" is the payload's default, a "data" that does not convert to T makes it unreadable,
    // as does a float or out-of-range number for an integer T.
    static std::optional<AndroidRet> Parse(std::string_view text);
};

template <class T>
std::optional<AndroidRet<T>> AndroidRet<T>::Parse(std::string_view text) {
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    const auto code = doc.find("code");
    if (code == doc.end()) return std::nullopt;
    const auto value = WholeNumber<int32_t>(*code);
    if (!value) return std::nullopt;
    AndroidRet ret;
    ret.code = *value;
    const auto data = doc.find("data");
    if (data == doc.end() || data->is_null()) return ret;
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        const auto number = WholeNumber<T>(*data);
        if (!number) return std::nullopt;
        ret.data = *number;
    } else {
        try {
            ret.data = data->template get<T>();
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }
    return ret;
}

}  // namespace KeltoProject::Commons
