#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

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

// An item with the same title, start and repeat is already in the store: importing a file
// a second time adds nothing.
bool Holds(const Models::LocalData& data, const Models::ActivityData& item) {
    const auto same = [&](const Models::ActivityPtr& held) {
        return held && held->Name == item.Name && held->Deadline == item.Deadline &&
               held->RRuleType == item.RRuleType;
    };
    if (std::any_of(data.RRuleList.begin(), data.RRuleList.end(), same)) return true;
    for (const auto& [day, items] : data.ActivitySortList) {
        if (!items) continue;
        for (const auto& [id, held] : *items) {
            if (same(held)) return true;
        }
    }
    return false;
}

void Note(Io& io, const char* what, const IcsSchedule::Skipped& event) {
    io.out << what << '\t' << Field(event.title) << '\t' << Field(event.start) << '\t'
           << event.reason << '\n';
}

int ImportIcs(Args& args, Io& io) {
    const Settings settings = LoadSettings(args);
    const auto words = args.Positionals(1, 1);
    IcsSchedule::Parsed parsed = IcsSchedule::Import(engine::ReadFileBytes(words[0]));
    GameInfo::Configure(settings);

    StoreSession session;
    std::vector<Models::ActivityPtr> added;
    for (const auto& item : parsed.items) {
        if (Holds(*session.Store().AppLocalData, *item)) {
            parsed.skipped.push_back(
                {item->Name.value_or(""), item->Deadline.ToString(), "already in the schedule"});
            continue;
        }
        session.Add(item);
        added.push_back(item);
    }
    if (!added.empty()) session.Save();
    for (const auto& item : added) {
        io.out << "added\t" << item->LocalId.value_or("") << '\t' << Field(item->Name.value_or(""))
               << '\n';
    }
    for (const auto& cut : parsed.cut) Note(io, "cut", cut);
    for (const auto& skipped : parsed.skipped) Note(io, "skipped", skipped);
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
            "weekly, monthly) and does not hold yet, and list the others with the reason; "
            "refused while the app runs",
            ImportIcs};
}

}  // namespace KeltoProject::DataTool
