#pragma once

#include <concepts>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/base/DateTime.h"
#include "src/core/AESCryptor.h"

namespace KeltoProject::Commons {

// The app's diagnostic log: one file a local day, "qll_yyyyMMdd.log" in GameInfo::LOG_PATH(),
// each entry a line of its own, encrypted (Base64 of AES under SERVER_ACCESS_SECRET). Write
// failures are raised to the caller.
class QlLog {
public:
    static void Info(std::string_view content);
    static void Error(std::string_view content);
    template <class T>
        requires(!std::convertible_to<T, std::string_view>)
    static void Info(const T& obj) {
        Info(nlohmann::json(obj).dump());
    }
    template <class T>
        requires(!std::convertible_to<T, std::string_view>)
    static void Error(const T& obj) {
        Error(nlohmann::json(obj).dump());
    }

    // The day's file, created empty (with its folder) when missing.
    static std::string EnsureLogFile(const engine::DateTime& dt);
    static AESCryptor& GetAES();
    // Drops the shared cipher so the next entry uses the current key (tests, key changes).
    static void Reset();

private:
    static void Write(const char* level, std::string_view content);
    static inline std::unique_ptr<AESCryptor> _aes;
};

}  // namespace KeltoProject::Commons
