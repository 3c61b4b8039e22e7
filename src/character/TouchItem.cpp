/*
 * Reads one touch area row: a bad id or a missing part throws, while a missing name or remark
 * becomes empty.
 */
#include "src/character/TouchItem.h"

#include <nlohmann/json.hpp>

#include "src/character/TableNumbers.h"

namespace KeltoProject::Controllers {

void from_json(const nlohmann::ordered_json& j, TouchItem& item) {
    item.id = TableId(j.at("id"), "id");
    item.name = j.value("name", std::string());
    item.part = j.at("part").get<std::string>();
    item.remark = j.value("remark", std::string());
}

}  // namespace KeltoProject::Controllers
