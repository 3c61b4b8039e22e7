/*
 * Parses a schedule sentence relative to the minute given with --now, or to the current one, and
 * warns on the error stream where the result differs from what was said. The warnings do not stop
 * the command: the parsed sentence is returned either way.
 */
#include "src/datatool/SentenceArgument.h"

#include <ostream>

#include "engine/base/DateTime.h"
#include "src/datatool/DateArgument.h"
#include "src/sentence/SentenceParser.h"

namespace KeltoProject::DataTool {

Sentence::ParsedSentence ReadSentence(const std::string& sentence,
                                      const std::optional<std::string>& now, std::ostream& err,
                                      std::string_view command) {
    const engine::DateTime asOf =
        now ? ParseMinuteArgument(*now, "--now") : engine::DateTime::Now().ToWallClock();
    const auto parsed = Sentence::SentenceParser::Parse(sentence, asOf);
    // When can be empty and the message prints it, so both are checked.
    if (parsed.MovedToNext && parsed.When) {
        err << "kelto-data " << command << ": that time has passed; taken as the next one, "
            << parsed.When->ToString("yyyy-MM-dd HH:mm") << "\n";
    }
    if (parsed.WorkdaysOnly) {
        err << "kelto-data " << command
            << ": a schedule item repeats daily, weekly or monthly, not on workdays; "
               "only the first workday is set\n";
    }
    return parsed;
}

}  // namespace KeltoProject::DataTool
