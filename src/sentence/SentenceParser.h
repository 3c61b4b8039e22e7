#pragma once

#include <string_view>

#include "engine/base/DateTime.h"
#include "src/sentence/ParsedSentence.h"

namespace KeltoProject::Sentence {

// Reads a Chinese schedule sentence ("明天下午三点提醒我去开会") into a title, a time, a repeat
// rule and a reminder, as of `now` (local wall-clock time). No network, no model: words and
// rules, quick enough to run on every keystroke.
class SentenceParser {
  public:
    static ParsedSentence Parse(std::string_view sentence, const engine::DateTime& now);
};

}  // namespace KeltoProject::Sentence
