#include <ostream>
#include <string>

#include "engine/base/Files.h"
#include "src/core/GameInfo.h"
#include "src/datatool/Commands.h"
#include "src/datatool/IcsSchedule.h"
#include "src/datatool/StoreSession.h"

namespace KeltoProject::DataTool {
namespace {

int ExportIcs(Args& args, Io& io) {
    const Settings settings = LoadSettings(args);
    const auto words = args.Positionals(1, 1);
    GameInfo::Configure(settings);
    // Read-only, so it runs beside the app; the file is the last saved state.
    Controllers::KeltoFileSystem store;
    store.OpenReadOnly();
    engine::WriteFileAtomically(words[0], IcsSchedule::Export(*store.AppLocalData));
    size_t count = store.AppLocalData->RRuleList.size();
    for (const auto& [day, items] : store.AppLocalData->ActivitySortList) {
        count += items ? items->Size() : 0;
    }
    io.out << "wrote " << count << " items to " << words[0] << "\n";
    return 0;
}

int ImportIcs(Args& args, Io& io) {
    const Settings settings = LoadSettings(args);
    const auto words = args.Positionals(1, 1);
    const IcsSchedule::Parsed parsed = IcsSchedule::Import(engine::ReadFileBytes(words[0]));
    GameInfo::Configure(settings);

    StoreSession session;
    for (const auto& item : parsed.items) session.Add(item);
    if (!parsed.items.empty()) session.Save();
    for (const auto& item : parsed.items) {
        io.out << "added\t" << item->LocalId.value_or("") << '\t' << Field(item->Name.value_or(""))
               << '\n';
    }
    for (const auto& skipped : parsed.skipped) {
        io.out << "skipped\t" << Field(skipped.title) << '\t' << Field(skipped.start) << '\t'
               << skipped.reason << '\n';
    }
    return 0;
}

}  // namespace

Command ExportIcsCommand() {
    return {"export-ics", "[--settings F] FILE",
            "write the whole schedule as iCalendar (one VEVENT an item, RRULE for repeats, done "
            "occurrences as X-KELTO-DONE)",
            ExportIcs};
}

Command ImportIcsCommand() {
    return {"import-ics", "[--settings F] FILE",
            "add the events of an iCalendar file that the schedule can hold (one-time, daily, "
            "weekly, monthly) and list the others with the reason; refused while the app runs",
            ImportIcs};
}

}  // namespace KeltoProject::DataTool
