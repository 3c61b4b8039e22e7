#include "src/schedule/ScheduleWriter.h"

#include "src/core/NativeWrapper.h"

namespace KeltoProject::Controllers {

using Commons::NativeWrapper;
using Models::ActivityData;
using Models::ActivityPtr;

namespace {

constexpr const char* kNoEvent = "-1";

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
    ActivityData changed = *activity;
    changed.Name = edit.title;
    changed.Deadline = edit.deadline;
    changed.RRuleType = edit.repeat;
    changed.advanceTime = edit.advanceTime;
    // In the item before the save, so the file holds the new event.
    activity->EventId = Mirror(changed);
    _store.ModifyActivity(activity, edit.title, changed.Deadline, edit.repeat, edit.advanceTime);
    // Also when the store is not loaded, whoever holds the item sees the change.
    activity->Name = changed.Name;
    activity->Deadline = changed.Deadline;
    activity->RRuleType = changed.RRuleType;
    activity->advanceTime = changed.advanceTime;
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
