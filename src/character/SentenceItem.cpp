/*
 * Fills a voice line from its JSON object; a JSON exception thrown here costs only that row.
 */
#include "src/character/SentenceItem.h"

#include <nlohmann/json.hpp>

#include "src/character/TableNumbers.h"

namespace KeltoProject::Controllers {

void from_json(const nlohmann::ordered_json& j, SentenceItem& item) {
    item.id = TableId(j.at("id"), "id");
    item.text = j.at("text").get<std::string>();
    // A missing remark becomes empty; a null one throws.
    item.remark = j.value("remark", std::string());
    item.duration = TableSeconds(j.at("duration"), "duration");
    item.motion = TableIdsIfAny(j, "motion");
}

}  // namespace KeltoProject::Controllers
