#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace KeltoProject::Models::Net {

// The version check's answer. state 0: current; 2: a newer version that must be installed;
// anything else: a newer version the user may skip.
struct UpdateInfo {
    std::string version;
    std::string description;
    std::string downloadUrl;
    std::string md5;
    std::string size;
    std::string time;
    int32_t state = 0;
};

void to_json(nlohmann::json& j, const UpdateInfo& info);
// Missing members keep their defaults; a member of the wrong type throws.
void from_json(const nlohmann::json& j, UpdateInfo& info);

}  // namespace KeltoProject::Models::Net
