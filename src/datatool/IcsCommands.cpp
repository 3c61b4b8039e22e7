/*
 * Moves the schedule to and from iCalendar files. Export opens the store read-only and writes all
 * of it to one file. Import parses the file first, then opens a session, adds the items that
 * HeldEvents does not know yet, saves once and prints what happened to the events.
 */
#include <algorithm>
#include <unordered_set>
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
    // Repeating items are in a list of their own, apart from the one-time items kept by day, so
    // the count needs both.
    size_t count = store.AppLocalData->RRuleList.size();
    for (const auto& [day, items] : store.AppLocalData->ActivitySortList) {
        count += items ? items->Size() : 0;
    }
    io.out << "wrote " << count << " items to " << words[0] << "\n";
    return 0;
}

// What the schedule holds already, found by an event's UID: the one an item came with or its
// mirror's, and the one an export gives it. An event without a UID is known by title and start.
class HeldEvents {
  public:
    explicit HeldEvents(const Models::LocalData& data) {
        for (const auto& item : data.RRuleList) Add(*item);
        for (const auto& [day, items] : data.ActivitySortList) {
            if (!items) continue;
            for (const auto& [id, item] : *items) Add(*item);
        }
    }
    void Add(const Models::ActivityData& item) {
        if (const std::string uid = item.EventId.value_or(kNoEvent); uid != kNoEvent) {
            _uids.insert(uid);
        }
        // An item with EventId "abc" and LocalId "42" is known as both "abc" and "42@kelto", so an
        // export made before it got its event ID is still recognised.
        if (item.LocalId) _uids.insert(*item.LocalId + "@kelto");
        _titled.insert(TitledKey(item));
    }
    bool Holds(const Models::ActivityData& item) const {
        const std::string uid = item.EventId.value_or(kNoEvent);
        // A UID decides alone: an event with a new UID is not held, even if its title and start
        // match an item.
        return uid != kNoEvent ? _uids.contains(uid) : _titled.contains(TitledKey(item));
    }

  private:
    static constexpr const char* kNoEvent = "-1";
    static std::string TitledKey(const Models::ActivityData& item) {
        // The ticks are digits only, so the first line break ends them and a title with line
        // breaks cannot blur the key.
        return std::to_string(item.Deadline.Ticks()) + '\n' + item.Name.value_or("");
    }
    std::unordered_set<std::string> _uids;
    std::unordered_set<std::string> _titled;
};

void Note(Io& io, const char* what, const IcsSchedule::Skipped& event) {
    io.out << what << '\t' << Field(event.title) << '\t' << Field(event.start) << '\t'
           << event.reason << '\n';
}

int ImportIcs(Args& args, Io& io) {
    const Settings settings = LoadSettings(args);
    const auto words = args.Positionals(1, 1);
    // Parsing comes before the session is opened, so a file that is not iCalendar fails without
    // touching the store.
    IcsSchedule::Parsed parsed = IcsSchedule::Import(engine::ReadFileBytes(FromCaller(words[0])));
    UseSettings(settings);

    StoreSession session;
    HeldEvents held(*session.Store().AppLocalData);
    std::vector<Models::ActivityPtr> added;
    for (const auto& item : parsed.items) {
        if (held.Holds(*item)) {
            // Joins the events the parser skipped, so both kinds are listed together at the end.
            parsed.skipped.push_back(
                {item->Name.value_or(""), item->Deadline.ToString(), "already in the schedule"});
            continue;
        }
        session.Add(item);
        // Makes later events of the same file count as held: of two events with UID "a", the first
        // is added and the second skipped.
        held.Add(*item);
        added.push_back(item);
    }
    // One save covers all added items, and the "added" lines follow it, so a save that throws
    // reports none. With nothing new the store is not written.
    if (!added.empty()) session.Save();
    for (const auto& item : added) {
        io.out << "added\t" << item->LocalId.value_or("") << '\t' << Field(item->Name.value_or(""))
               << '\n';
    }
    // These notes come from parsing, so they can also name an event that was then skipped as
    // already held.
    for (const auto& cut : parsed.cut) Note(io, "cut", cut);
    for (const auto& guessed : parsed.guessed) Note(io, "guessed", guessed);
    for (const auto& left : parsed.leftOut) Note(io, "left out", left);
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
            "weekly, monthly) and does not hold yet (known by UID), and list the others with the "
            "reason; while the app runs, the app makes the change",
            ImportIcs, true};
}

}  // namespace KeltoProject::DataTool
