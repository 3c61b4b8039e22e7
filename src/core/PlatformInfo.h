#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace KeltoProject::Commons {

// The device record the host reports. `sdk` is the Android API level in decimal digits.
struct PlatformInfo {
    std::string model;
    std::string release;
    std::string sdk;
};

// Missing fields stay empty; a number (an sdk of 33 rather than "33") is taken as its digits.
// A host may also send the record as a JSON text inside "data".
void from_json(const nlohmann::json& json, PlatformInfo& info);

}  // namespace KeltoProject::Commons
