/*
 * Fills a motion from one table row: id and trigger must be present, while a missing name or
 * remark becomes empty.
 */
#include "src/character/MotionItem.h"

#include <nlohmann/json.hpp>

namespace KeltoProject::Controllers {

void from_json(const nlohmann::ordered_json& j, MotionItem& item) {
    item.id = j.at("id").get<int32_t>();
    item.name = j.value("name", std::string());
    item.trigger = j.at("trigger").get<std::string>();
    item.remark = j.value("remark", std::string());
}

}  // namespace KeltoProject::Controllers
