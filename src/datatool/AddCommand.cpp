#include <ostream>
#include <string>

#include "engine/base/DateTime.h"
#include "src/core/GameInfo.h"
#include "src/datatool/Commands.h"
#include "src/datatool/DateArgument.h"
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
    if (used == 0 || used != text.size() || value < min || value > max) {
        throw UsageError(std::string(option) + " takes a whole number from " + std::to_string(min) +
                         " to " + std::to_string(max) + ": " + text);
    }
    return value;
}

int AddItem(Args& args, Io& io) {
    const auto at = args.TakeOption("--at");
    const auto repeat = args.TakeOption("--repeat");
    const auto advance = args.TakeOption("--advance");
    const Settings settings = LoadSettings(args);
    const auto words = args.Positionals(1, 1);
    if (!at) throw UsageError("--at is needed");
    switch (Controllers::ScheduleTitle::Check(words[0])) {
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
    auto item = std::make_shared<Models::ActivityData>();
    item->Name = Controllers::ScheduleTitle::Capped(words[0]);
    if (item->Name != words[0]) {
        io.err << "kelto-data: the title is cut to its first "
               << Controllers::ScheduleTitle::kMaxLength << " characters\n";
    }
    item->Deadline = ParseMinuteArgument(*at, "--at");
    item->RRuleType =
        static_cast<Models::RepeatStatus>(repeat ? WholeNumber(*repeat, "--repeat", 0, 3) : 0);
    // As the editor: remind at the deadline unless told otherwise; -2 is no reminder.
    item->advanceTime = advance ? WholeNumber(*advance, "--advance", -2, 60 * 24 * 366) : 0;
    GameInfo::Configure(settings);

    StoreSession session;
    session.Add(item);
    session.Save();
    io.out << item->LocalId.value_or("") << "\n";
    return 0;
}

}  // namespace

Command AddCommand() {
    return {"add", "[--settings F] TITLE --at yyyy-MM-ddTHH:mm [--repeat 0|1|2|3] [--advance MIN]",
            "add a schedule item as the editor does (repeat: 0 once, 1 daily, 2 weekly, 3 "
            "monthly; advance: reminder minutes, -2 none) and print its id; refused while the "
            "app runs",
            AddItem};
}

}  // namespace KeltoProject::DataTool
