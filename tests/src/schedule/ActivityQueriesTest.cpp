/*
 * Checks what the store answers when asked for a day, a month, a span of days or a window of time.
 * Each test puts items into memory through Add, then compares the names, marked day numbers or
 * objects that come back. Items without repetition come back as the stored objects, while a
 * repeating item is worked out for the day asked and handed out as a copy with that day's
 * deadline. The expected values therefore fix the edges: first occurrence, short months, order
 * within a day, and which ends of a time window count.
 */
#include <gtest/gtest.h>

#include "src/models/StoreJson.h"
#include "src/schedule/KeltoFileSystem.h"

namespace KeltoProject::Controllers {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using Models::ActivityData;
using Models::ActivityPtr;
using Models::RepeatStatus;

// Queries only read memory: a store with a root of its own, no file, no scene.
class ActivityQueriesTest : public ::testing::Test {
  protected:
    // A store that was never started drops added items and answers empty, so the root is put in
    // place by hand before each test.
    void SetUp() override { store.AppLocalData = std::make_unique<Models::LocalData>(); }

    // Returns the same pointer that was handed to the store, so a test can tell by comparing
    // pointers whether a query gave out the stored object or a copy.
    ActivityPtr Add(const std::string& name, DateTime deadline,
                    RepeatStatus kind = RepeatStatus::NoRepeat) {
        auto a = std::make_shared<ActivityData>();
        a->Name = name;
        a->Deadline = deadline;
        a->RRuleType = kind;
        store.AddActiviy(a);
        return a;
    }
    // Keeps the order of the store's answer. The name is dereferenced unchecked, which holds
    // because Add gives each item one.
    std::vector<std::string> NamesOn(DateTime day) {
        std::vector<std::string> names;
        for (const auto& a : store.GetOneDayActivity(day)) names.push_back(*a->Name);
        return names;
    }
    // Turns the zero-based flags into day numbers: flags[9] stands for the 10th, so a daily item
    // starting on 10 March gives 10 to 31. The argument may be any day of the month.
    std::vector<int> MarkedDays(DateTime month) {
        std::vector<int> days;
        const auto flags = store.GetRRMonthData(month);
        for (size_t i = 0; i < flags.size(); ++i) {
            if (flags[i]) days.push_back(static_cast<int>(i) + 1);
        }
        return days;
    }
    // Both ends are included: Range(10, 31) has 22 entries.
    static std::vector<int> Range(int from, int to) {
        std::vector<int> days;
        for (int d = from; d <= to; ++d) days.push_back(d);
        return days;
    }

    KeltoFileSystem store;
};

TEST_F(ActivityQueriesTest, DailyItemFromItsFirstDayOn) {
    Add("daily", DateTime(2025, 3, 5, 18, 0, 0), RepeatStatus::EveryDay);
    // The day before the first deadline stays empty: a repeating item has no occurrences earlier
    // than its own deadline.
    EXPECT_TRUE(NamesOn(DateTime(2025, 3, 4)).empty());
    for (const DateTime day : {DateTime(2025, 3, 5), DateTime(2025, 3, 6), DateTime(2026, 2, 28)}) {
        const auto list = store.GetOneDayActivity(day.AddHours(7));  // only the date counts
        ASSERT_EQ(list.size(), 1u);
        // The occurrence joins the date asked for with the stored time of day: asking for 6 March
        // at 07:00 gives 6 March at 18:00.
        EXPECT_EQ(list[0]->Deadline, day.AddHours(18));
    }
}

TEST_F(ActivityQueriesTest, WeeklyItemOnItsWeekdayOnly) {
    Add("weekly", DateTime(2025, 3, 5, 8, 0, 0), RepeatStatus::EveryWeek);  // a Wednesday
    // 26 February is also a Wednesday, so only the start date rules it out; 6 March is after the
    // start but a Thursday.
    EXPECT_TRUE(NamesOn(DateTime(2025, 2, 26)).empty());
    EXPECT_TRUE(NamesOn(DateTime(2025, 3, 6)).empty());
    EXPECT_EQ(NamesOn(DateTime(2025, 3, 5)).size(), 1u);
    EXPECT_EQ(NamesOn(DateTime(2025, 3, 12)).size(), 1u);
    // 301 days after the start, which is 43 whole weeks, so the weekday still matches across month
    // ends.
    EXPECT_EQ(NamesOn(DateTime(2025, 12, 31)).size(), 1u);
}

TEST_F(ActivityQueriesTest, MonthlyItemOnThe31stSkipsShortMonths) {
    Add("monthly", DateTime(2025, 1, 31, 9, 0, 0), RepeatStatus::EveryMonth);
    EXPECT_EQ(NamesOn(DateTime(2025, 3, 31)).size(), 1u);
    // In a month without a 31st the item is left out, not moved to the last day.
    EXPECT_TRUE(NamesOn(DateTime(2025, 2, 28)).empty());
    EXPECT_TRUE(NamesOn(DateTime(2025, 4, 30)).empty());
    // The day number fits here, but the date lies one month before the first occurrence.
    EXPECT_TRUE(NamesOn(DateTime(2024, 12, 31)).empty());
    for (int month : {1, 3, 5})
        EXPECT_EQ(MarkedDays(DateTime(2025, month, 1)), std::vector<int>{31});
    EXPECT_TRUE(MarkedDays(DateTime(2025, 4, 15)).empty());
    EXPECT_TRUE(MarkedDays(DateTime(2025, 2, 1)).empty());
    EXPECT_TRUE(MarkedDays(DateTime(2024, 12, 1)).empty());
}

TEST_F(ActivityQueriesTest, MonthMarksOfDailyAndWeeklyItems) {
    Add("daily", DateTime(2025, 3, 10, 23, 0, 0), RepeatStatus::EveryDay);
    // Asking with the 20th still marks from the 10th: the answer covers the whole month, not the
    // rest of it from the date given.
    EXPECT_EQ(MarkedDays(DateTime(2025, 3, 20)), Range(10, 31));
    EXPECT_EQ(MarkedDays(DateTime(2025, 4, 1)), Range(1, 30));
    EXPECT_TRUE(MarkedDays(DateTime(2025, 2, 1)).empty());

    // A new root drops the daily item, which would otherwise mark the days around the Wednesdays
    // too.
    store.AppLocalData = std::make_unique<Models::LocalData>();
    Add("weekly", DateTime(2025, 3, 12, 23, 0, 0), RepeatStatus::EveryWeek);  // Wednesdays
    // 5 March is a Wednesday as well but comes before the first deadline, so the marks start at
    // 12.
    EXPECT_EQ(MarkedDays(DateTime(2025, 3, 1)), (std::vector<int>{12, 19, 26}));
    EXPECT_EQ(MarkedDays(DateTime(2025, 4, 1)), (std::vector<int>{2, 9, 16, 23, 30}));
    EXPECT_TRUE(MarkedDays(DateTime(2025, 2, 1)).empty());

    // Items after a daily one still count while it leaves days unmarked; once the month is
    // full nothing can change it.
    store.AppLocalData = std::make_unique<Models::LocalData>();
    Add("daily", DateTime(2025, 3, 20, 8, 0, 0), RepeatStatus::EveryDay);
    Add("weekly", DateTime(2025, 3, 3, 8, 0, 0), RepeatStatus::EveryWeek);  // Mondays
    Add("monthly", DateTime(2025, 1, 1, 8, 0, 0), RepeatStatus::EveryMonth);
    // The 1st comes from the monthly item and 3, 10 and 17 from the Mondays. The Mondays 24 and 31
    // fall inside the daily item's 20 to 31, so they add nothing.
    std::vector<int> march{1, 3, 10, 17};
    for (int d = 20; d <= 31; ++d) march.push_back(d);
    EXPECT_EQ(MarkedDays(DateTime(2025, 3, 1)), march);
    EXPECT_EQ(MarkedDays(DateTime(2025, 4, 1)), Range(1, 30));
}

TEST_F(ActivityQueriesTest, DayListMixesStoredItemsAndCopiesByDeadline) {
    // Added later than it sorts: the list has to come back as 07:00, 12:00, 20:00 whatever the
    // order of adding.
    const ActivityPtr evening = Add("evening", DateTime(2025, 3, 5, 20, 0, 0));
    const ActivityPtr morning = Add("morning", DateTime(2025, 3, 5, 7, 0, 0));
    // The local kind and the odd ticks are there to be lost: an occurrence is expected at exactly
    // 12:00:00 with an unspecified kind.
    const ActivityPtr daily =
        Add("daily", DateTime(2025, 3, 1, 12, 0, 0, DateTimeKind::Local).AddTicks(4321),
            RepeatStatus::EveryDay);
    Add("elsewhere", DateTime(2025, 3, 6, 7, 0, 0));
    const auto list = store.GetOneDayActivity(DateTime(2025, 3, 5));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], morning);  // the stored objects themselves
    EXPECT_EQ(list[2], evening);
    const ActivityPtr copy = list[1];
    EXPECT_NE(copy, daily);
    // The copy keeps the id of the stored item, which is what lets a caller hand an occurrence
    // back to the store.
    EXPECT_EQ(copy->LocalId, daily->LocalId);
    EXPECT_EQ(copy->Deadline, DateTime(2025, 3, 5, 12, 0, 0));
    EXPECT_EQ(copy->Deadline.Kind(), DateTimeKind::Unspecified);

    // The copy is what the JSON round trip of the stored item gives, with the day's deadline.
    ActivityData expected = Models::StoreJson::ReadActivity(Models::StoreJson::Write(*daily));
    expected.Deadline = DateTime(2025, 3, 5, 12, 0, 0);
    EXPECT_EQ(*copy, expected);
    // Changing the copy, including its set of done marks, must not reach the stored item, or one
    // day's edit would show on all days.
    copy->FinishSet.insert(1);
    copy->Name = "changed";
    EXPECT_TRUE(daily->FinishSet.empty());
    EXPECT_EQ(daily->Name, "daily");
}

TEST_F(ActivityQueriesTest, ARepeatingItemDueLaterThatDayStillOccursThatDay) {
    Add("late", DateTime(2025, 3, 5, 23, 59, 59), RepeatStatus::EveryDay);
    // One tick past 23:59:59 is already too late for the 5th, so this item first occurs on the
    // 6th, where both are listed.
    Add("too late", DateTime(2025, 3, 5, 23, 59, 59).AddTicks(1), RepeatStatus::EveryDay);
    EXPECT_EQ(NamesOn(DateTime(2025, 3, 5)), std::vector<std::string>{"late"});
    EXPECT_EQ(NamesOn(DateTime(2025, 3, 6)).size(), 2u);
}

// The limit counts days that hold items, not calendar days. From 4 March a limit of 1 reaches the
// two items of the 5th, and 2 also reaches the 9th, although 6 to 8 March lie between. Zero and -1
// both mean no limit, and repeating items are left out.
TEST_F(ActivityQueriesTest, AllActivityFromADayWithALimitOfDays) {
    Add("3rd", DateTime(2025, 3, 3, 9, 0, 0));
    Add("5th late", DateTime(2025, 3, 5, 21, 0, 0));
    Add("5th early", DateTime(2025, 3, 5, 6, 0, 0));
    Add("9th", DateTime(2025, 3, 9, 9, 0, 0));
    Add("daily", DateTime(2025, 3, 1, 9, 0, 0), RepeatStatus::EveryDay);
    const auto names = [&](int limit, bool sort) {
        std::vector<std::string> out;
        for (const auto& a : store.GetAllActivity(DateTime(2025, 3, 4, 15, 0, 0), limit, sort)) {
            out.push_back(*a->Name);
        }
        return out;
    };
    const std::vector<std::string> both = {"5th late", "5th early", "9th"};
    EXPECT_EQ(names(2, false), both);
    EXPECT_EQ(names(-1, false), both);
    EXPECT_EQ(names(0, false), both);
    EXPECT_EQ(names(1, false), (std::vector<std::string>{"5th late", "5th early"}));
    // Sorting orders by deadline; without it, the two items of the 5th are expected in the order
    // they were added.
    EXPECT_EQ(names(1, true), (std::vector<std::string>{"5th early", "5th late"}));
    EXPECT_EQ(names(3, true), (std::vector<std::string>{"5th early", "5th late", "9th"}));
}

TEST_F(ActivityQueriesTest, RecentlyDueWithinTheWindowOnly) {
    const DateTime now(2025, 3, 5, 10, 0, 0);
    Add("now", now);
    Add("in 31 s", now.AddSeconds(31));
    // An item due exactly at the start does not count, and the other is one second beyond the 30,
    // so nothing is found.
    EXPECT_EQ(store.GetRecentlyActivity(now, 30), nullptr);
    const ActivityPtr in20 = Add("in 20 s", now.AddSeconds(20));
    in20->FinishSet.insert(in20->DDLTimeStamp());  // finished items count too
    Add("in 25 s", now.AddSeconds(25));
    EXPECT_EQ(store.GetRecentlyActivity(now, 30), in20);
    // Seen from ten seconds earlier, "now" lies ahead and is nearer than "in 20 s", so the
    // earliest one wins.
    EXPECT_EQ(*store.GetRecentlyActivity(now.AddSeconds(-10), 30)->Name, "now");
    // "in 20 s" is due at the very start of this window and drops out, leaving the one five
    // seconds ahead.
    EXPECT_EQ(*store.GetRecentlyActivity(now.AddSeconds(20), 30)->Name, "in 25 s");
    EXPECT_EQ(*store.GetRecentlyActivity(now.AddSeconds(1), 30)->Name, "in 20 s");
    EXPECT_EQ(store.GetRecentlyActivity(now.AddSeconds(31), 30), nullptr);
}

TEST_F(ActivityQueriesTest, RecentlyDueIncludesRepeatingOccurrences) {
    Add("daily", DateTime(2025, 3, 1, 10, 0, 10), RepeatStatus::EveryDay);
    const ActivityPtr found = store.GetRecentlyActivity(DateTime(2025, 3, 5, 10, 0, 0), 30);
    ASSERT_NE(found, nullptr);
    // The stored deadline is four days old; what counts is the occurrence of 5 March, ten seconds
    // ahead.
    EXPECT_EQ(found->Deadline, DateTime(2025, 3, 5, 10, 0, 10));
}

// Unlike GetRecentlyActivity, an item due exactly at the start counts here, as does one due
// exactly at the end.
TEST_F(ActivityQueriesTest, DueBetweenTwoMomentsCrossesDaysAndKeepsBothEnds) {
    Add("late", DateTime(2025, 3, 5, 23, 59, 50));
    Add("midnight", DateTime(2025, 3, 6, 0, 0, 0));
    Add("daily", DateTime(2025, 3, 1, 0, 0, 10), RepeatStatus::EveryDay);
    Add("morning", DateTime(2025, 3, 6, 8, 0, 0));
    struct Case {
        DateTime from;
        DateTime to;
        std::vector<std::string> names;
    };
    // In the first case "daily" falls on the end itself, 00:00:10 on the 6th. The second stops ten
    // seconds earlier and loses it, and the third starts one second after "late". In the last, the
    // daily occurrence of the 5th is already past at noon, so only that of the 6th is listed.
    const Case cases[] = {
        {DateTime(2025, 3, 5, 23, 59, 40), DateTime(2025, 3, 6, 0, 0, 10),
         {"late", "midnight", "daily"}},
        {DateTime(2025, 3, 5, 23, 59, 50), DateTime(2025, 3, 6, 0, 0, 0), {"late", "midnight"}},
        {DateTime(2025, 3, 5, 23, 59, 51), DateTime(2025, 3, 5, 23, 59, 59), {}},
        {DateTime(2025, 3, 5, 0, 0, 0), DateTime(2025, 3, 5, 0, 0, 10), {"daily"}},
        {DateTime(2025, 3, 5, 12, 0, 0), DateTime(2025, 3, 6, 12, 0, 0),
         {"late", "midnight", "daily", "morning"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        // The names are compared in order, so the result must run by deadline across midnight.
        for (const auto& a : store.GetActivitiesDue(c.from, c.to)) names.push_back(*a->Name);
        EXPECT_EQ(names, c.names) << c.from.ToString() << " .. " << c.to.ToString();
    }
}

}  // namespace
}  // namespace KeltoProject::Controllers
