/*
 * Runs the whole reading of a sentence: the scanner marks the words it understands, the resolver
 * turns them into a time, and the characters left over become the title. The text is handled as
 * UTF-32 in between, so that one index is one character.
 */
#include "src/sentence/SentenceParser.h"

#include "engine/base/Utf32Text.h"
#include "src/sentence/ReadingResolver.h"
#include "src/sentence/SentenceScanner.h"
#include "src/sentence/SentenceTitle.h"

namespace KeltoProject::Sentence {

ParsedSentence SentenceParser::Parse(std::string_view sentence, const engine::DateTime& now) {
    SentenceScanner scanner(engine::Utf32Text::FromUtf8(sentence));
    scanner.Run();
    // A reference obtained from the scanner, which therefore has to stay alive until the end.
    const SentenceReading& reading = scanner.Reading();
    const ResolvedTime time = ReadingResolver::Resolve(reading, now);

    ParsedSentence parsed;
    parsed.Title = engine::Utf32Text::ToUtf8(SentenceTitle::Tidy(scanner.Rest()));
    parsed.When = time.When;
    parsed.MovedToNext = time.MovedToNext;
    parsed.Repeat = reading.Repeat;
    parsed.WorkdaysOnly = reading.Workdays;
    parsed.AdvanceMinutes = reading.Advance.value_or(0);
    // The time is checked first, so a sentence lacking both asks for the time.
    if (!parsed.When) {
        parsed.State = SentenceState::NeedsTime;
    } else if (parsed.Title.empty()) {
        parsed.State = SentenceState::NeedsTitle;
    } else {
        parsed.State = SentenceState::Ready;
    }
    return parsed;
}

}  // namespace KeltoProject::Sentence
