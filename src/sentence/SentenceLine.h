#pragma once

#include <string>

#include "src/sentence/ParsedSentence.h"

namespace KeltoProject::Sentence {

// The one line a reading is printed as, tab-separated so scripts can cut it:
// title, yyyy-MM-ddTHH:mm (empty without a time), repeat (0-3), reminder minutes or -2, state.
class SentenceLine {
  public:
    static std::string Format(const ParsedSentence& parsed);
};

}  // namespace KeltoProject::Sentence
