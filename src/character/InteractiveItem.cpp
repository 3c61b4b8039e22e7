/*
 * Reads an interaction row from JSON and turns its id lists into copies of the motion, touch and
 * sentence rows they name.
 */
#include "src/character/InteractiveItem.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "src/character/TableNumbers.h"

namespace KeltoProject::Controllers {

namespace {

// Results keep the order and the repeats of the ids, so index i of the result belongs to ids[i];
// InteractiveManager relies on this to find a line's voice clip.
template <class Row>
std::vector<Row> Lookup(const std::vector<int32_t>& ids, const std::map<std::string, Row>& dict,
                        const char* table) {
    std::vector<Row> rows;
    rows.reserve(ids.size());
    for (int32_t id : ids) {
        // The tables are keyed by the id as decimal text: 12 is looked up as "12".
        auto it = dict.find(std::to_string(id));
        if (it == dict.end()) {
            throw std::out_of_range(std::string("no ") + table + " row " + std::to_string(id));
        }
        rows.push_back(it->second);
    }
    return rows;
}

}  // namespace

std::vector<MotionItem> InteractiveItem::GetMotionItems(const MotionDict& motionDict) const {
    return Lookup(motion, motionDict, "motion");
}

std::vector<TouchItem> InteractiveItem::GetTouchItems(const TouchDict& touchDict) const {
    return Lookup(touch, touchDict, "touch");
}

std::vector<SentenceItem> InteractiveItem::GetSentenceItems(
    const SentenceDict& sentenceDict) const {
    return Lookup(sentence, sentenceDict, "sentence");
}

void from_json(const nlohmann::ordered_json& j, InteractiveItem& item) {
    // The one field that must be present: at() throws when it is missing, while the others fall
    // back to empty.
    item.id = TableId(j.at("id"), "id");
    item.condition = j.value("condition", std::string());
    item.touch = TableIdsIfAny(j, "touch");
    item.motion = TableIdsIfAny(j, "motion");
    item.sentence = TableIdsIfAny(j, "sentence");
    item.remark = j.value("remark", std::string());
}

}  // namespace KeltoProject::Controllers
