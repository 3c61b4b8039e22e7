#include "src/schedule/ScheduleWriter.h"

#include <cstdint>

#include "src/core/NativeWrapper.h"
#include "src/models/LocalTimeStamps.h"
#include "src/schedule/ActivityRecurrence.h"

namespace KeltoProject::Controllers {

using Commons::NativeWrapper;
using Models::ActivityData;
using Models::ActivityPtr;

namespace {

using engine::DateTime;
using Models::RepeatStatus;

constexpr const char* kNoEvent = "-1";

bool IsRepeating(const ActivityData& a) {
    return a.RRuleType != RepeatStatus::NoRepeat;
}

// When the item is due on `day`: a one-time item at its deadline, a repeating one at its time
// of day.
DateTime DueOn(const ActivityData& item, const DateTime& day) {
    if (!IsRepeating(item)) return item.Deadline;
    return ActivityRecurrence::OccurrenceDeadline(item, ActivityRecurrence::Day(day));
}

int64_t StampOf(const DateTime& deadline) {
    return Models::LocalTimeStamps::ToTimeStamp(deadline);
}

// What the edit makes of the stored item, edited through `shown` (the item itself or one of
// its occurrences). An edit that keeps the shown date changes the series, not its history: the
// first date stays as long as the series still occurs that day, and the done marks move with
// the time of day so each still names its occurrence. A new date starts the series there.
ActivityData Changed(const ActivityData& stored, const ActivityData& shown,
                     const ScheduleWriter::Edit& edit) {
    ActivityData changed = stored;
    changed.Name = edit.title;
    changed.Deadline = edit.deadline;
    changed.RRuleType = edit.repeat;
    changed.advanceTime = edit.advanceTime;
    const DateTime day = shown.Deadline.Date();
    if (edit.deadline.Date() != day) return changed;
    if (IsRepeating(stored) && IsRepeating(changed)) {
        ActivityData kept = changed;
        kept.Deadline = DateTime(stored.Deadline.Date().Ticks() + edit.deadline.TimeOfDay().Ticks(),
                                 edit.deadline.Kind());
        if (ActivityRecurrence::OccursOn(kept, day)) changed.Deadline = kept.Deadline;
    }
    const int64_t shift = StampOf(DueOn(changed, day)) - StampOf(DueOn(stored, day));
    changed.FinishSet.clear();
    for (const uint32_t mark : stored.FinishSet) {
        changed.FinishSet.insert(static_cast<uint32_t>(mark + shift));
    }
    return changed;
}

}  // namespace

std::string ScheduleWriter::Mirror(const ActivityData& a) {
    return NativeWrapper::AddCalendarEvent(a.Name.value_or(""), a.Description.value_or(""),
                                           a.Deadline, static_cast<int>(a.RRuleType),
                                           a.advanceTime);
}

void ScheduleWriter::Add(const ActivityPtr& activity) {
    activity->EventId = Mirror(*activity);
    _store.AddActiviy(activity);
    _added.push_back(activity);
}

void ScheduleWriter::Modify(const ActivityPtr& activity, const Edit& edit) {
    const std::string oldEvent = activity->EventId.value_or(kNoEvent);
    if (oldEvent != kNoEvent) NativeWrapper::DeleteCalendarEvent({oldEvent});
    const ActivityPtr stored = _store.FindStored(*activity);
    const ActivityData changed = Changed(stored ? *stored : *activity, *activity, edit);
    // In the item before the save, so the file holds the new event.
    activity->EventId = Mirror(changed);
    _store.ModifyActivity(activity, edit.title, changed.Deadline, edit.repeat, edit.advanceTime);
    // Also when the store is not loaded, whoever holds the item sees the change.
    activity->Name = changed.Name;
    activity->Deadline = changed.Deadline;
    activity->RRuleType = changed.RRuleType;
    activity->advanceTime = changed.advanceTime;
    activity->FinishSet = changed.FinishSet;
}

void ScheduleWriter::Save() {
    try {
        _store.Save();
    } catch (...) {
        TakeBackAdded();
        throw;
    }
    _added.clear();
}

void ScheduleWriter::TakeBackAdded() {
    std::vector<std::string> events;
    for (const ActivityPtr& activity : _added) {
        _store.RemoveActivity(activity);
        const std::string event = activity->EventId.value_or(kNoEvent);
        if (event != kNoEvent) events.push_back(event);
    }
    _added.clear();
    NativeWrapper::DeleteCalendarEvent(events);
}

bool ScheduleWriter::Delete(const ActivityPtr& stored) {
    // Sent as stored, "-1" too: the host ignores ids that name no event.
    const std::string event = stored->EventId.value_or(kNoEvent);
    _store.RemoveActivity(stored);
    Save();
    return NativeWrapper::DeleteCalendarEvent({event});
}

}  // namespace KeltoProject::Controllers
