#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "src/character/MotionItem.h"
#include "src/character/SentenceItem.h"
#include "src/character/TouchItem.h"

namespace KeltoProject::Controllers {

// One interaction: when it fires and which motions and lines it picks from. The row also carries
// the state of its current run, so one row is in at most one run at a time.
class InteractiveItem {
  public:
    using MotionDict = std::map<std::string, MotionItem>;
    using SentenceDict = std::map<std::string, SentenceItem>;
    using TouchDict = std::map<std::string, TouchItem>;

    // One row per id, in list order; a missing id throws std::out_of_range naming it.
    std::vector<MotionItem> GetMotionItems(const MotionDict& motionDict) const;
    std::vector<TouchItem> GetTouchItems(const TouchDict& touchDict) const;
    std::vector<SentenceItem> GetSentenceItems(const SentenceDict& sentenceDict) const;

    int32_t id = 0;
    std::string condition;
    std::vector<int32_t> touch;
    std::vector<int32_t> motion;
    std::vector<int32_t> sentence;
    std::string remark;

    // The rows the three id lists name, in list order, resolved once when the tables load
    // (a row of a known condition whose ids do not all resolve is not loaded at all). Left
    // empty for rows of a condition that never runs.
    std::vector<MotionItem> motionItems;
    std::vector<SentenceItem> sentenceItems;
    std::vector<TouchItem> touchItems;

    // Run state, never read from the table.
    int32_t sentenceIdx = -1;                   // the line of the next run; -1: drawn at random
    float duration = 0;                         // the line being spoken
    std::optional<std::string> resultSentence;  // preset subtitle; none: the line's own text
};

using InteractiveItemPtr = std::shared_ptr<InteractiveItem>;

// The table fields only; a field left out of the row is empty.
void from_json(const nlohmann::ordered_json& j, InteractiveItem& item);

}  // namespace KeltoProject::Controllers
