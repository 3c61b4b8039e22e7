/*
 * Marks one occurrence of a schedule item done, or open again. Both commands run SetFinished and
 * differ in its last argument: it reads the arguments, opens a StoreSession, finds the stored item
 * by its id, picks the occurrence that is meant and has the store change the mark. An occurrence
 * already in the wanted state is reported with exit status 0 and the store is not touched, so a
 * command can be repeated.
 */
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/base/DateTime.h"
#include "src/core/GameInfo.h"
#include "src/datatool/Commands.h"
#include "src/datatool/DateArgument.h"
#include "src/datatool/StoreSession.h"
#include "src/schedule/ActivityRecurrence.h"

namespace KeltoProject::DataTool {
namespace {

using engine::DateTime;
using Models::ActivityPtr;
using Models::RepeatStatus;

// Indexed by DayOfWeek() in RuleText, so the order is fixed: 0 is Sunday, 6 is Saturday.
constexpr const char* kWeekdays[] = {"Sundays",   "Mondays", "Tuesdays", "Wednesdays",
                                     "Thursdays", "Fridays", "Saturdays"};

std::string Minute(const DateTime& t) {
    return t.ToString("yyyy-MM-ddTHH:mm");
}

// Compares the printed forms, which drop the seconds: a deadline of 10:00:30 matches --at with
// 10:00, which could not name the seconds.
bool SameMinute(const DateTime& a, const DateTime& b) {
    return Minute(a) == Minute(b);
}

// "repeats weekly on Mondays at 10:00 from 2025-03-03", for telling why a day has no occurrence.
std::string RuleText(const Models::ActivityData& item) {
    const DateTime& first = item.Deadline;
    std::string rule;
    switch (item.RRuleType) {
        case RepeatStatus::EveryDay:
            rule = "daily";
            break;
        case RepeatStatus::EveryWeek:
            rule = std::string("weekly on ") + kWeekdays[first.DayOfWeek()];
            break;
        // One-time items do not get here, since PickOccurrence returns or throws for them before
        // it asks for this text.
        default:
            rule = "monthly on day " + std::to_string(first.Day());
            break;
    }
    return "repeats " + rule + " at " + first.ToString("HH:mm") + " from " +
           first.ToString("yyyy-MM-dd");
}

// The occurrence a card would show: the stored item itself for a one-time item, the day's copy
// for a repeating one. Without --at a repeating item means today's, as on today's card.
ActivityPtr PickOccurrence(const ActivityPtr& stored, const std::optional<DateTime>& at) {
    const std::string title = "\"" + stored->Name.value_or("") + "\"";
    if (stored->RRuleType == RepeatStatus::NoRepeat) {
        // For a one-time item --at can only confirm the deadline; another minute is an error, so
        // that a mistaken id or time does not mark the wrong thing.
        if (at && !SameMinute(*at, stored->Deadline)) {
            throw std::runtime_error(title + " is a one-time item due " + Minute(stored->Deadline) +
                                     ", not " + Minute(*at));
        }
        return stored;
    }
    const DateTime day = at ? at->Date() : DateTime::Today();
    const Controllers::ActivityRecurrence::Day facts(day);
    if (!Controllers::ActivityRecurrence::OccursOn(*stored, facts)) {
        throw std::runtime_error(title + " " + RuleText(*stored) + " and has no occurrence on " +
                                 day.ToString("yyyy-MM-dd") +
                                 (at ? "" : " (today); pick one with --at yyyy-MM-ddTHH:mm"));
    }
    ActivityPtr occurrence = Controllers::ActivityRecurrence::OccurrenceCopy(*stored, facts);
    // OccursOn looked at the day alone. For a daily item at 10:00, --at 2025-03-10T11:00 gets past
    // it and is refused here.
    if (at && !SameMinute(*at, occurrence->Deadline)) {
        throw std::runtime_error(title + " is due at " + occurrence->Deadline.ToString("HH:mm") +
                                 " on " + day.ToString("yyyy-MM-dd") + ", not at " +
                                 at->ToString("HH:mm"));
    }
    return occurrence;
}

int SetFinished(Args& args, Io& io, bool finish) {
    const auto atText = args.TakeOption("--at");
    const Settings settings = LoadSettings(args);
    const auto words = args.Positionals(1, 1);
    std::optional<DateTime> at;
    if (atText) at = ParseMinuteArgument(*atText, "--at");
    // StoreSession needs GameInfo configured, so this comes before the session is opened.
    UseSettings(settings);

    StoreSession session;
    const ActivityPtr stored = session.Item(words[0]);
    const ActivityPtr occurrence = PickOccurrence(stored, at);
    const std::string line =
        Minute(occurrence->Deadline) + '\t' + Field(stored->Name.value_or("")) + '\n';
    if (occurrence->IsFinish() == finish) {
        io.out << (finish ? "already done\t" : "already open\t") << line;
        return 0;
    }
    // As the card's button: the store marks the stored item and saves.
    session.Store().ChangeStatus(occurrence, finish);
    // Looks for the mark in the stored item's FinishSet, not in the occurrence: for a repeating
    // item the occurrence is a separate copy, which would not show whether the change reached the
    // store. FinishMarkOf is also what IsFinish uses, so this check and the one above agree on
    // marks made in another time zone.
    if (Models::ActivityData::FinishMarkOf(stored->FinishSet, occurrence->Deadline,
                                           occurrence->RRuleType)
            .has_value() != finish) {
        throw std::logic_error("the store did not take the change of " + words[0]);
    }
    io.out << (finish ? "done\t" : "open\t") << line;
    return 0;
}

}  // namespace

Command DoneCommand() {
    return {"done", "[--settings F] ID [--at yyyy-MM-ddTHH:mm]",
            "mark an item done as its card does; --at picks the occurrence of a repeating item "
            "(default: today's); while the app runs, the app makes the change",
            [](Args& args, Io& io) { return SetFinished(args, io, true); }, true};
}

Command UndoCommand() {
    return {"undo", "[--settings F] ID [--at yyyy-MM-ddTHH:mm]",
            "take a done mark back as the card's undo does; --at as for done; while the app runs, "
            "the app makes the change",
            [](Args& args, Io& io) { return SetFinished(args, io, false); }, true};
}

}  // namespace KeltoProject::DataTool
