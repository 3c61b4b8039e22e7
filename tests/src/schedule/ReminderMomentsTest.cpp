/*
 * Checks which reminders fall between two moments, by asking a store filled in memory. Each test
 * puts items in through Add, asks Between, and compares strings that carry both the item's name
 * and its moment, so a wrong time, a missing reminder and a wrong order all show. The spans are
 * passed in as arguments, so no clock is set up. Doneness lives in an item's FinishSet, which the
 * tests change after the item is stored.
 */
#include "src/schedule/ReminderMoments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/schedule/KeltoFileSystem.h"

namespace KeltoProject::Controllers {
namespace {

using engine::DateTime;
using Models::ActivityData;
using Models::ActivityPtr;
using Models::RepeatStatus;

// A store in memory only: the moments are a query of what it holds.
class ReminderMomentsTest : public ::testing::Test {
  protected:
    // The store is given empty data by hand, so Add has somewhere to put its items and nothing is
    // loaded first.
    void SetUp() override { store.AppLocalData = std::make_unique<Models::LocalData>(); }

    // Returns the pointer that was handed to the store, so a test can still change the item
    // afterwards, as the one that marks an item done does. The advance is in minutes.
    ActivityPtr Add(const std::string& name, DateTime deadline, int advance,
                    RepeatStatus kind = RepeatStatus::NoRepeat) {
        auto a = std::make_shared<ActivityData>();
        a->Name = name;
        a->Deadline = deadline;
        a->advanceTime = advance;
        a->RRuleType = kind;
        store.AddActiviy(a);
        return a;
    }
    // "name@yyyy-MM-dd HH:mm" for each reminder between the two moments.
    std::vector<std::string> Between(DateTime after, DateTime until) const {
        std::vector<std::string> out;
        for (const auto& r : ReminderMoments::Between(store, after, until)) {
            out.push_back(*r.occurrence->Name + "@" + r.moment.ToString("yyyy-MM-dd HH:mm"));
        }
        return out;
    }

    KeltoFileSystem store;
};

using Names = std::vector<std::string>;

TEST_F(ReminderMomentsTest, AnItemRemindsItsAdvanceBeforeItsDeadlineAndNeverWithoutAReminder) {
    Add("ten early", DateTime(2025, 3, 5, 11, 0, 0), 10);
    Add("at the time", DateTime(2025, 3, 5, 11, 0, 0), 0);
    Add("none", DateTime(2025, 3, 5, 11, 0, 0), ReminderMoments::kNoReminder);
    // 24 * 60 is 1440 minutes, so a deadline at 10:55 on the 6th reminds at 10:55 on the 5th,
    // among the others.
    Add("a day early", DateTime(2025, 3, 6, 10, 55, 0), 24 * 60);
    const struct {
        DateTime after, until;
        Names expected;
    } cases[] = {
        // The span is open at its start and closed at its end: a moment falls in one span only.
        {DateTime(2025, 3, 5, 10, 40, 0), DateTime(2025, 3, 5, 10, 50, 0), {"ten early@2025-03-05 10:50"}},
        {DateTime(2025, 3, 5, 10, 50, 0), DateTime(2025, 3, 5, 10, 59, 0), {"a day early@2025-03-05 10:55"}},
        {DateTime(2025, 3, 5, 10, 59, 0), DateTime(2025, 3, 5, 12, 0, 0), {"at the time@2025-03-05 11:00"}},
        {DateTime(2025, 3, 5, 0, 0, 0), DateTime(2025, 3, 5, 10, 49, 59), {}},
        {DateTime(2025, 3, 5, 12, 0, 0), DateTime(2025, 3, 8, 0, 0, 0), {}},
        {DateTime(2025, 3, 5, 12, 0, 0), DateTime(2025, 3, 5, 11, 0, 0), {}},  // backwards
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Between(c.after, c.until), c.expected) << c.after.ToString("HH:mm:ss");
    }
}

// The daily item is due at 00:05 and reminds 10 minutes before, so each moment lies on the evening
// before its deadline: the occurrence of the 6th reminds at 23:55 on the 5th.
TEST_F(ReminderMomentsTest, EachOccurrenceOfARepeatingItemRemindsUntilItIsDone) {
    Add("standup", DateTime(2025, 3, 5, 0, 5, 0), 10, RepeatStatus::EveryDay);
    Add("late", DateTime(2025, 3, 5, 23, 0, 0), 30);
    // Moments cross midnight; the order is the moments', not the deadlines'.
    EXPECT_EQ(Between(DateTime(2025, 3, 5, 12, 0, 0), DateTime(2025, 3, 7, 12, 0, 0)),
              (Names{"late@2025-03-05 22:30", "standup@2025-03-05 23:55",
                     "standup@2025-03-06 23:55"}));
    // The first occurrence (its moment the evening before) is due too.
    EXPECT_EQ(Between(DateTime(2025, 3, 4, 12, 0, 0), DateTime(2025, 3, 5, 0, 0, 0)),
              (Names{"standup@2025-03-04 23:55"}));

    // Only the repeating item falls on the 6th, so front() is its occurrence. Its deadline stamp
    // goes into the FinishSet of the stored rule, which silences that one day: 23:55 on the 5th
    // goes, 23:55 on the 6th stays for the 7th.
    const auto occurrence = store.GetOneDayActivity(DateTime(2025, 3, 6)).front();
    store.AppLocalData->RRuleList.front()->FinishSet.insert(occurrence->DDLTimeStamp());
    EXPECT_EQ(Between(DateTime(2025, 3, 5, 12, 0, 0), DateTime(2025, 3, 7, 12, 0, 0)),
              (Names{"late@2025-03-05 22:30", "standup@2025-03-06 23:55"}));
}

TEST_F(ReminderMomentsTest, ADoneOneTimeItemAndAnEmptyStoreGiveNone) {
    EXPECT_TRUE(Between(DateTime(2025, 3, 5), DateTime(2025, 3, 9)).empty());
    const auto item = Add("done", DateTime(2025, 3, 5, 11, 0, 0), 0);
    item->FinishSet.insert(item->DDLTimeStamp());
    EXPECT_TRUE(Between(DateTime(2025, 3, 5), DateTime(2025, 3, 9)).empty());
    // This store never gets an AppLocalData from the test, unlike the fixture's, and the query
    // must still answer with an empty list.
    KeltoFileSystem unloaded;
    EXPECT_TRUE(ReminderMoments::Between(unloaded, DateTime(2025, 3, 5), DateTime(2025, 3, 9)).empty());
}

}  // namespace
}  // namespace KeltoProject::Controllers
