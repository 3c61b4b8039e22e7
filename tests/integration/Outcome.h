#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace KeltoProject::NetTesting {

// What a request's callbacks reported; each callback counts, so "at most one" can be checked.
template <class T>
struct Outcome {
    std::optional<T> data;
    std::optional<std::string> error;
    int32_t code = 0;
    int calls = 0;

    auto OnSuccess() {
        return [this](T value) {
            ++calls;
            data = std::move(value);
        };
    }
    auto OnError() {
        return [this](const std::string& message, int32_t c) {
            ++calls;
            error = message;
            code = c;
        };
    }
};

}  // namespace KeltoProject::NetTesting
