/*
 * Prints the schedule as tab-separated rows, one for each item on each day of a range. PrintAgenda
 * settles its arguments, configures GameInfo, opens the store read-only and then asks it for one
 * day at a time. Days without items print nothing, and a store that cannot be opened gives a
 * message and exit code 1.
 */
#include <ostream>
#include <string>

#include "engine/base/DateTime.h"
#include "src/core/GameInfo.h"
#include "src/datatool/Commands.h"
#include "src/datatool/DateArgument.h"
#include "src/schedule/KeltoFileSystem.h"

namespace KeltoProject::DataTool {
namespace {

using engine::DateTime;

int Days(const std::optional<std::string>& text) {
    if (!text) return 7;
    size_t used = 0;
    int days = 0;
    try {
        days = std::stoi(*text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // Empty text and numbers too large for int both leave days at 0 after stoi throws, so the
    // lower bound refuses them. "7d" fails on length, with 1 of 2 characters used.
    if (used != text->size() || days < 1 || days > 36600) {
        throw UsageError("--days takes a whole number of days from 1 to 36600: " + *text);
    }
    return days;
}

int PrintAgenda(Args& args, Io& io) {
    const auto fromText = args.TakeOption("--from");
    const int days = Days(args.TakeOption("--days"));
    const bool ids = args.TakeFlag("--ids");
    const Settings settings = LoadSettings(args);
    args.Positionals(0, 0);
    const DateTime from = fromText ? ParseDateArgument(*fromText) : DateTime::Today();
    GameInfo::Configure(settings);

    Controllers::KeltoFileSystem store;
    try {
        store.OpenReadOnly();
    } catch (const std::exception& e) {
        io.err << "kelto-data agenda: the store " << GameInfo::USER_DATA_PATH()
               << " cannot be read: " << e.what() << "\n";
        return 1;
    }
    for (int i = 0; i < days; ++i) {
        const DateTime day = from.AddDays(i);
        for (const auto& item : store.GetOneDayActivity(day)) {
            // The date column is the day asked for, not the deadline's own date, so a repeating
            // item shows the day it falls on; only the time comes from Deadline.
            io.out << day.ToString("yyyy-MM-dd") << '\t' << item->Deadline.ToString("HH:mm") << '\t'
                   << Field(item->Name.value_or("")) << '\t' << static_cast<int>(item->RRuleType)
                   << '\t' << (item->IsFinish() ? "done" : "open");
            // The id that done, undo and delete take; an occurrence carries its item's.
            if (ids) io.out << '\t' << Field(item->LocalId.value_or(""));
            io.out << '\n';
        }
    }
    return 0;
}

}  // namespace

Command AgendaCommand() {
    return {"agenda", "[--settings F] [--from yyyy-MM-dd] [--days N] [--ids]",
            "print the schedule of N days (default 7) from a day (default today), read-only: "
            "date, time, title, repeat kind (0 once, 1 daily, 2 weekly, 3 monthly), done|open "
            "and, with --ids, the item's id",
            PrintAgenda};
}

}  // namespace KeltoProject::DataTool
