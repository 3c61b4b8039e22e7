/*
 * Writes a parsed sentence as one line of five fields with tabs between them.
 */
#include "src/sentence/SentenceLine.h"

namespace KeltoProject::Sentence {

std::string SentenceLine::Format(const ParsedSentence& parsed) {
    std::string line = parsed.Title;
    line += '\t';
    // The tabs around this field are written even without a time, so the later columns keep their
    // places.
    if (parsed.When) line += parsed.When->ToString("yyyy-MM-dd'T'HH:mm");
    line += '\t';
    line += std::to_string(static_cast<int>(parsed.Repeat));
    line += '\t';
    line += std::to_string(parsed.AdvanceMinutes);
    line += '\t';
    line += std::to_string(static_cast<int>(parsed.State));
    return line;
}

}  // namespace KeltoProject::Sentence
