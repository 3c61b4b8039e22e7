#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace KeltoProject::Controllers {

// One motion she can play: `trigger` is fired on her animation graph.
struct MotionItem {
    int32_t id = 0;
    std::string name;
    std::string trigger;
    std::string remark;
};

void from_json(const nlohmann::ordered_json& j, MotionItem& item);

}  // namespace KeltoProject::Controllers
