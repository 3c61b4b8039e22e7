#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace KeltoProject::Commons {

// The envelope of every host reply: {"code": 0 for success, "data": payload}.
template <class T>
struct AndroidRet {
    int32_t code = 0;
    T data{};

    // Nothing unless `text` is a JSON object with a 32-bit integer "code"; a missing or null
    // "data" is the payload's default, a "data" that does not convert to T makes it unreadable.
    static std::optional<AndroidRet> Parse(std::string_view text);
};

template <class T>
std::optional<AndroidRet<T>> AndroidRet<T>::Parse(std::string_view text) {
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    const auto code = doc.find("code");
    if (code == doc.end() || !code->is_number_integer()) return std::nullopt;
    const auto value = code->get<int64_t>();
    if (value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    AndroidRet ret;
    ret.code = static_cast<int32_t>(value);
    const auto data = doc.find("data");
    if (data == doc.end() || data->is_null()) return ret;
    try {
        ret.data = data->template get<T>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    return ret;
}

}  // namespace KeltoProject::Commons
