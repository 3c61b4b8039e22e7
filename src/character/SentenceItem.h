#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "src/character/MotionItem.h"

namespace KeltoProject::Controllers {

// One voice line: the subtitle, how long it (and the interaction lock) lasts and the motions
// that go with its words. The id is also the name of its voice clip.
struct SentenceItem {
    int32_t id = 0;
    std::string text;
    std::string remark;
    float duration = 0;
    // Ids in the motion table; none: she moves as the interaction's row says.
    std::vector<int32_t> motion;
    // The rows of those that resolve, filled when the tables load.
    std::vector<MotionItem> motionItems;
};

void from_json(const nlohmann::ordered_json& j, SentenceItem& item);

}  // namespace KeltoProject::Controllers
