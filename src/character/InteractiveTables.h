#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "src/character/InteractiveItem.h"

namespace KeltoProject::Controllers {

// The four interaction tables as read from their texts. Reading never fails: a text that does not
// parse leaves its table empty, and a row that cannot run (an id that resolves nowhere, no motion
// or no line) is left out; each is one line in `problems` and in the engine log. Every row kept
// carries its motion, line and touch rows resolved, so running one cannot miss an id.
struct InteractiveTables {
    InteractiveItem::MotionDict motionDict;
    InteractiveItem::SentenceDict sentenceDict;
    InteractiveItem::TouchDict touchDict;
    std::vector<InteractiveItemPtr> interactiveList;
    std::vector<std::string> problems;

    static InteractiveTables Parse(std::string_view motionText, std::string_view sentenceText,
                                   std::string_view touchText, std::string_view interactiveText);
    // "Json/motion", "Json/sentence", "Json/touch" and "Json/interactive"; a missing one is empty.
    static InteractiveTables LoadResources();

    // The nine conditions a row fires under.
    static bool IsKnownCondition(std::string_view condition);
};

}  // namespace KeltoProject::Controllers
