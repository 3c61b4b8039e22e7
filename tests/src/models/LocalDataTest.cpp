/*
 * Checks how LocalData moves between its two shapes: the keyed ActivitySortList used at run time
 * and the StorageActivitySortList that goes into the JSON text. Loading is StoreJson::Read
 * followed by ConvertToUse, and saving is ConvertToStorage followed by StoreJson::Write. The tests
 * cover absent and duplicate days, ordering, and a full save and load in which the second save
 * must equal the first.
 */
#include "src/models/LocalData.h"

#include <gtest/gtest.h>

#include "src/models/StoreJson.h"

namespace KeltoProject::Models {
namespace {

using engine::DateTime;

LocalData Loaded(std::string_view json) {
    LocalData data = StoreJson::Read(json);
    data.ConvertToUse();
    return data;
}

// Uses the id as the name too, so an item can be recognised by either; the remaining fields keep
// their ActivityData defaults.
ActivityPtr Item(const char* id, DateTime deadline, RepeatStatus kind = RepeatStatus::NoRepeat) {
    auto a = std::make_shared<ActivityData>();
    a->LocalId = id;
    a->Name = id;
    a->Deadline = deadline;
    a->RRuleType = kind;
    return a;
}

// The number is year * 10000 + month * 100 + day, so 2025-01-05 gives 20250105 whatever the time
// of day. Padding month and day to two digits is what makes integer order equal date order.
TEST(LocalDataTest, DayNumbersAreTheDateDigitsAndSortAsDays) {
    EXPECT_EQ(LocalData::DayNumber(DateTime(2025, 1, 5, 23, 59, 59)), 20250105);
    EXPECT_EQ(LocalData::DayNumber(DateTime(2024, 3, 15)), 20240315);
    EXPECT_LT(LocalData::DayNumber(DateTime(2025, 1, 5)),
              LocalData::DayNumber(DateTime(2025, 1, 10)));
    EXPECT_GT(LocalData::DayNumber(DateTime(2025, 1, 5)),
              LocalData::DayNumber(DateTime(2024, 12, 31)));
}

TEST(LocalDataTest, MissingOrNullListsLoadEmpty) {
    for (const char* doc : {R"({})", R"({"StorageActivitySortList":[]})",
                            R"({"StorageActivitySortList":null,"RRuleList":null})",
                            R"({"StorageActivitySortList":[{"id":20250105,"data":null}]})"}) {
        const LocalData data = Loaded(doc);
        EXPECT_TRUE(data.RRuleList.empty()) << doc;
        // A day stored with null data may be dropped or kept, but if kept it needs a real, empty
        // map, since the pointer is dereferenced here.
        for (const auto& [day, map] : data.ActivitySortList) EXPECT_TRUE(map->Empty()) << doc;
    }
}

TEST(LocalDataTest, TwoEntriesForOneDayFailTheConversion) {
    // Read has to accept the repeated day; the duplicate is detected when ConvertToUse builds the
    // keyed list.
    LocalData data = StoreJson::Read(
        R"({"StorageActivitySortList":[{"id":20250105,"data":{}},{"id":20250105,"data":{}}]})");
    EXPECT_THROW(data.ConvertToUse(), DataFormatError);
}

TEST(LocalDataTest, StoredFormIsOneEntryPerDayAscendingSharingTheDayMaps) {
    LocalData data;
    for (int day : {20250110, 20241231, 20250105}) {
        data.ActivitySortList[day] = std::make_shared<ActivityDayMap>();
    }
    data.ConvertToStorage();
    ASSERT_EQ(data.StorageActivitySortList.size(), 3u);
    EXPECT_EQ(data.StorageActivitySortList[0].id, 20241231);
    EXPECT_EQ(data.StorageActivitySortList[2].id, 20250110);
    // Compares pointers, not contents: the stored entry refers to the same day map, so no items
    // are copied.
    EXPECT_EQ(data.StorageActivitySortList[1].data, data.ActivitySortList[20250105]);
}

TEST(LocalDataTest, DocumentRoundTripKeepsDaysOrderAndRepeatingItems) {
    LocalData data;
    auto day = std::make_shared<ActivityDayMap>();
    // Put in out of time order on purpose: the file keeps the order items were added in.
    day->Put("b", Item("b", DateTime(2025, 3, 5, 18, 0, 0)));
    day->Put("a", Item("a", DateTime(2025, 3, 5, 9, 0, 0)));
    data.ActivitySortList[20250305] = day;
    data.RRuleList.push_back(Item("r1", DateTime(2025, 1, 31, 7, 0, 0), RepeatStatus::EveryMonth));
    data.RRuleList.push_back(Item("r0", DateTime(2025, 1, 1, 7, 0, 0), RepeatStatus::EveryDay));
    data.ConvertToStorage();
    const std::string text = StoreJson::Write(data);
    EXPECT_TRUE(
        text.starts_with(R"({"StorageActivitySortList":[{"id":20250305,"data":{"b":{"id":0,)"))
        << text;

    LocalData back = Loaded(text);
    ASSERT_EQ(back.ActivitySortList.size(), 1u);
    const auto& map = *back.ActivitySortList.at(20250305);
    std::vector<std::string> keys;
    for (const auto& [key, item] : map) keys.push_back(key);
    // Item a is due at 09:00 and b at 18:00, so sorting by time or by key would give a, b and fail
    // here.
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(*map.Find("a"), *day->Find("a"));
    ASSERT_EQ(back.RRuleList.size(), 2u);
    EXPECT_EQ(back.RRuleList[0]->LocalId, "r1");
    EXPECT_EQ(*back.RRuleList[1], *data.RRuleList[1]);
    // Rebuilds the stored list from the loaded days, so equal text shows that a load and save
    // cycle changes nothing.
    back.ConvertToStorage();
    EXPECT_EQ(StoreJson::Write(back), text);
}

TEST(LocalDataTest, EmptyRootIsWrittenWithBothLists) {
    LocalData data;
    data.ConvertToStorage();
    EXPECT_EQ(StoreJson::Write(data), R"({"StorageActivitySortList":[],"RRuleList":[]})");
}

}  // namespace
}  // namespace KeltoProject::Models
