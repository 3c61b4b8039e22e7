#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace KeltoProject::Controllers {

// One touchable body area; `part` is the hit-area name a tap reports.
struct TouchItem {
    int32_t id = 0;
    std::string name;
    std::string part;
    std::string remark;
};

void from_json(const nlohmann::ordered_json& j, TouchItem& item);

}  // namespace KeltoProject::Controllers
