#include "src/character/SentenceItem.h"

#include <nlohmann/json.hpp>

namespace KeltoProject::Controllers {

void from_json(const nlohmann::ordered_json& j, SentenceItem& item) {
    item.id = j.at("id").get<int32_t>();
    item.text = j.at("text").get<std::string>();
    item.remark = j.value("remark", std::string());
    item.duration = j.at("duration").get<float>();
}

}  // namespace KeltoProject::Controllers
