/*
 * Lists the reminders that fall within a span of time. The store can only be searched by deadline,
 * so the span is first widened by the shortest and longest lead in use, and each item found is
 * then tested by its own moment.
 */
#include "src/schedule/ReminderMoments.h"

#include <algorithm>

#include "src/schedule/KeltoFileSystem.h"

namespace KeltoProject::Controllers {

using engine::DateTime;
using Models::ActivityData;

namespace {

// The earliest and latest lead any stored reminder has, so that only the deadlines that can
// remind within a span are looked at.
struct Leads {
    int least = 0;
    int most = 0;
    bool any = false;
    void Take(const ActivityData& item) {
        if (item.advanceTime == ReminderMoments::kNoReminder) return;
        // The first lead seeds both ends; starting from 0 would turn leads of 10 and 60 into 0 to
        // 60.
        least = any ? std::min(least, item.advanceTime) : item.advanceTime;
        most = any ? std::max(most, item.advanceTime) : item.advanceTime;
        any = true;
    }
};

Leads LeadsOf(const Models::LocalData& data) {
    Leads leads;
    for (const auto& [day, items] : data.ActivitySortList) {
        for (const auto& [id, item] : *items) leads.Take(*item);
    }
    for (const auto& item : data.RRuleList) leads.Take(*item);
    return leads;
}

}  // namespace

std::optional<DateTime> ReminderMoments::MomentOf(const ActivityData& occurrence) {
    if (occurrence.advanceTime == kNoReminder) return std::nullopt;
    return occurrence.Deadline.AddMinutes(-occurrence.advanceTime);
}

std::vector<ReminderMoments::Reminder> ReminderMoments::Between(const KeltoFileSystem& store,
                                                                const DateTime& after,
                                                                const DateTime& until) {
    std::vector<Reminder> due;
    if (!store.IsInit() || !(after < until)) return due;
    const Leads leads = LeadsOf(*store.AppLocalData);
    if (!leads.any) return due;
    // With leads of 10 and 60, the span 9:00 to 9:05 looks at deadlines from 9:10 to 10:05. An
    // item due 9:10 with lead 60 is found too, but its moment, 8:10, drops it below.
    for (const auto& item : store.GetActivitiesDue(after.AddMinutes(leads.least),
                                                   until.AddMinutes(leads.most))) {
        const auto moment = MomentOf(*item);
        // Open at the start and closed at the end, so back-to-back spans report a moment on their
        // shared edge once.
        if (!moment || item->IsFinish() || !(after < *moment) || until < *moment) continue;
        due.push_back({*moment, item});
    }
    std::stable_sort(due.begin(), due.end(),
                     [](const Reminder& a, const Reminder& b) { return a.moment < b.moment; });
    return due;
}

}  // namespace KeltoProject::Controllers
