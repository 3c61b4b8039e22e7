/*
 * Turns one command line into a stored schedule item and prints the item's id. AddItem takes the
 * options out, has ItemWords produce title and time from either --at or a sentence, checks the
 * title, fills in the item and only then opens the store session. Mistakes in the arguments are
 * thrown as UsageError before that point, so a refused command leaves the schedule untouched.
 */
#include <optional>
#include <ostream>
#include <string>

#include "engine/base/DateTime.h"
#include "src/core/GameInfo.h"
#include "src/datatool/Commands.h"
#include "src/datatool/DateArgument.h"
#include "src/datatool/SentenceArgument.h"
#include "src/datatool/StoreSession.h"
#include "src/schedule/ScheduleTitle.h"

namespace KeltoProject::DataTool {
namespace {

using engine::DateTime;

int WholeNumber(const std::string& text, const char* option, int min, int max) {
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stoi stops at the first character that does not fit, so "3x" gives 3 with one of two
    // characters used and is refused. When it throws, value is still 0, which may lie in range;
    // used being 0 is what refuses it.
    if (used == 0 || used != text.size() || value < min || value > max) {
        throw UsageError(std::string(option) + " takes a whole number from " + std::to_string(min) +
                         " to " + std::to_string(max) + ": " + text);
    }
    return value;
}

void CheckTitle(const std::string& title) {
    switch (Controllers::ScheduleTitle::Check(title)) {
        case Controllers::ScheduleTitle::Fault::Blank:
            throw UsageError("the title is blank");
        case Controllers::ScheduleTitle::Fault::LineBreak:
            throw UsageError("the title has a line break, which would split the agenda's rows");
        case Controllers::ScheduleTitle::Fault::NotUtf8:
            throw UsageError("the title is not valid UTF-8");
        case Controllers::ScheduleTitle::Fault::Control:
            throw UsageError("the title has a control character");
        case Controllers::ScheduleTitle::Fault::None:
            break;
    }
}

// Without --at the one word is a sentence ("明天下午三点开会") that names the time itself; --repeat
// and --advance still win over what it says.
Sentence::ParsedSentence ItemWords(const std::string& words, const std::optional<std::string>& at,
                                   const std::optional<std::string>& now, std::ostream& err) {
    // With --at the words are the title exactly as typed, and repeat and reminder keep the
    // defaults of ParsedSentence.
    if (at) {
        if (now) throw UsageError("--now reads a sentence; with --at there is none");
        Sentence::ParsedSentence given;
        given.Title = words;
        given.When = ParseMinuteArgument(*at, "--at");
        return given;
    }
    auto parsed = ReadSentence(words, now, err, "add");
    // AddItem reads the time without testing for it, so a sentence that names none has to stop
    // here.
    if (parsed.State == Sentence::SentenceState::NeedsTime) {
        throw UsageError("no time in \"" + words + "\": say one, or give --at");
    }
    if (parsed.State == Sentence::SentenceState::NeedsTitle) {
        throw UsageError("\"" + words + "\" names a time but nothing to do");
    }
    return parsed;
}

int AddItem(Args& args, Io& io) {
    // Options must be taken out before Positionals runs, because it treats any leftover "--option"
    // as unknown. It also wants exactly one word, so a title with spaces needs quotes.
    const auto at = args.TakeOption("--at");
    const auto now = args.TakeOption("--now");
    const auto repeat = args.TakeOption("--repeat");
    const auto advance = args.TakeOption("--advance");
    const Settings settings = LoadSettings(args);
    const auto words = args.Positionals(1, 1);
    const auto parsed = ItemWords(words[0], at, now, io.err);
    // The full title is checked before it is cut, so a fault in the part that would be dropped
    // still refuses it.
    CheckTitle(parsed.Title);
    auto item = std::make_shared<Models::ActivityData>();
    item->Name = Controllers::ScheduleTitle::Capped(parsed.Title);
    if (item->Name != parsed.Title) {
        // The notice goes to the error stream, leaving only the id on standard output.
        io.err << "kelto-data: the title is cut to its first "
               << Controllers::ScheduleTitle::kMaxLength << " characters\n";
    }
    item->Deadline = *parsed.When;
    // The range 0 to 3 is checked before the cast, so only the documented repeat values reach the
    // enum from the command line.
    item->RRuleType = repeat ? static_cast<Models::RepeatStatus>(
                                   WholeNumber(*repeat, "--repeat", 0, 3))
                             : parsed.Repeat;
    // As the editor: remind at the deadline unless told otherwise; -2 is no reminder.
    item->advanceTime =
        advance ? WholeNumber(*advance, "--advance", -2, 60 * 24 * 366) : parsed.AdvanceMinutes;
    UseSettings(settings);

    StoreSession session;
    session.Add(item);
    session.Save();
    // The id is printed only after Save has returned; if Add or Save throws, a calling script
    // reads no id.
    io.out << item->LocalId.value_or("") << "\n";
    return 0;
}

}  // namespace

Command AddCommand() {
    return {"add",
            "[--settings F] (TITLE --at yyyy-MM-ddTHH:mm | SENTENCE [--now yyyy-MM-ddTHH:mm]) "
            "[--repeat 0|1|2|3] [--advance MIN]",
            "add a schedule item as the editor does (repeat: 0 once, 1 daily, 2 weekly, 3 "
            "monthly; advance: reminder minutes, -2 none) and print its id; without --at the "
            "sentence (\"明天下午三点开会\") gives the time, repeat and reminder, as parse reads "
            "it; while the app runs, the app makes the change",
            AddItem, true};
}

}  // namespace KeltoProject::DataTool
