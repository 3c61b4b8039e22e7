#pragma once

#include <string>

#include "engine/base/DateTime.h"
#include "src/sentence/ParsedSentence.h"

namespace KeltoProject::Sentence {

// What a reading took from the sentence besides the title, in a few words for a chip:
// "明天 15:00", "3月8日 09:00 每周 提前10分钟". Empty without a time.
class RecognizedWords {
  public:
    static std::string Of(const ParsedSentence& parsed, const engine::DateTime& now);

  private:
    static std::string DayWords(const engine::DateTime& day, const engine::DateTime& today);
    static std::string ReminderWords(int minutes);
};

}  // namespace KeltoProject::Sentence
