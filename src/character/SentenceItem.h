#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace KeltoProject::Controllers {

// One voice line: the subtitle and how long it (and the interaction lock) lasts. The id is also
// the name of its voice clip.
struct SentenceItem {
    int32_t id = 0;
    std::string text;
    std::string remark;
    float duration = 0;
};

void from_json(const nlohmann::ordered_json& j, SentenceItem& item);

}  // namespace KeltoProject::Controllers
