/*
 * Checks how items and whole stores are turned into JSON text and back, down to the exact
 * characters. Sample provides one filled-in item whose deadline, finish list and dates are tied to
 * numbers expected in several tests, so a change to it must be carried into them. Most tests write
 * a value, read it back and compare; others feed in bad text and expect a DataFormatError. Cases
 * with local times count on the time zone named below.
 */
#include "src/models/StoreJson.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "src/core/CommonUtils.h"

namespace KeltoProject::Models {
namespace {

using engine::DateTime;
using engine::DateTimeKind;

// Tests run with TZ=Asia/Shanghai (UTC+8, no daylight saving since 1991).
ActivityData Sample() {
    ActivityData a;
    a.Id = 7;
    a.LocalId = "0f8fad5b-d9cb-469f-a165-70867728950e";
    a.UserId = 3;
    a.Name = "开会 \"周报\"";
    // No value here, unlike the default empty text, so that a written null is covered too.
    a.Description = std::nullopt;
    // A tick is 100 ns, so 1234500 ticks are 0.12345 s, the fraction expected in the written
    // createtime.
    a.CreateTime = DateTime(2025, 3, 1, 8, 0, 0, DateTimeKind::Utc).AddTicks(1234500);
    a.Deadline = DateTime(2025, 3, 5, 10, 30, 0);
    a.Status = 1;
    a.EventId = "42";
    a.RRuleType = RepeatStatus::EveryWeek;
    a.advanceTime = 15;
    // The large number is the deadline as a Unix time, which makes the item finished. The set
    // sorts itself, so the file has 5 first.
    a.FinishSet = {1741141800, 5};
    return a;
}

TEST(ActivityDataTest, NewItemHasTheDocumentedDefaults) {
    const ActivityData a;
    EXPECT_EQ(a.EventId, "-1");
    EXPECT_EQ(a.Name, "");
    EXPECT_EQ(a.Description, "");
    EXPECT_EQ(a.LocalId, std::nullopt);
    EXPECT_EQ(a.RRuleType, RepeatStatus::NoRepeat);
    EXPECT_TRUE(a.FinishSet.empty());
    EXPECT_EQ(a.Deadline, DateTime());
}

TEST(ActivityDataTest, DerivedValuesFollowTheDeadline) {
    ActivityData a = Sample();
    EXPECT_EQ(a.DDLTimeStamp(), 1741141800u);  // 2025-03-05 02:30 UTC
    EXPECT_EQ(a.DayOfWeek(), 3);
    EXPECT_EQ(a.DayOfMonth(), 5);
    EXPECT_TRUE(a.IsFinish());
    // IsFinish looks for the current deadline's timestamp in FinishSet. Seven days later that is
    // 1741746600, which isn't there, so a repeating item is open again on its next date.
    a.Deadline = a.Deadline.AddDays(7);
    EXPECT_FALSE(a.IsFinish());
}

TEST(StoreJsonTest, ItemIsWrittenInTheFileFormExactly) {
    // The comparison covers key order and number forms as well as values. The last four keys are
    // worked out from the item and written along, though reading ignores them.
    EXPECT_EQ(StoreJson::Write(Sample()),
              R"({"id":7,"localId":"0f8fad5b-d9cb-469f-a165-70867728950e","userId":3,)"
              R"("name":"开会 \"周报\"","description":null,)"
              R"("createtime":"2025-03-01T08:00:00.12345Z","deadline":"2025-03-05T10:30:00",)"
              R"("status":1,"EventId":"42","rrule":2,"advanceTime":15,"FinishList":[5,1741141800],)"
              R"("DDLTimeStamp":1741141800,"DayOfWeek":3,"DayOfMonth":5,"IsFinish":true})");
}

TEST(StoreJsonTest, WrittenTextIsValidJsonForAnotherReader) {
    ActivityData a = Sample();
    // A hex escape takes in as many hex digits as follow, so the space after \x01 is needed:
    // without it the "e" of "end" would become part of the number.
    a.Name = std::string("tab\tnew\nline\\ \x01 end");
    // The ordered variant keeps keys as they stand in the text. The plain json type sorts them by
    // name, which would make the order check below meaningless.
    const auto doc = nlohmann::ordered_json::parse(StoreJson::Write(a));
    EXPECT_EQ(doc["name"], "tab\tnew\nline\\ \x01 end");
    std::vector<std::string> keys;
    for (const auto& [key, value] : doc.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "localId", "userId", "name", "description",
                                              "createtime", "deadline", "status", "EventId",
                                              "rrule", "advanceTime", "FinishList", "DDLTimeStamp",
                                              "DayOfWeek", "DayOfMonth", "IsFinish"}));
}

TEST(StoreJsonTest, DateTimeForms) {
    struct Case {
        DateTime value;
        const char* text;
    };
    const DateTime wall(2024, 12, 31, 23, 59, 58);
    // Trailing zeros of the fraction are dropped, so 5000000 ticks give ".5" and one tick gives
    // ".0000001". The ending carries the kind: nothing for unspecified, Z for UTC, an offset for
    // local.
    const Case cases[] = {
        {DateTime(), "0001-01-01T00:00:00"},
        {wall, "2024-12-31T23:59:58"},
        {wall.AddTicks(1), "2024-12-31T23:59:58.0000001"},
        {wall.AddTicks(5000000), "2024-12-31T23:59:58.5"},
        {wall.AddTicks(9999999), "2024-12-31T23:59:58.9999999"},
        {wall.WithKind(DateTimeKind::Utc), "2024-12-31T23:59:58Z"},
        {wall.WithKind(DateTimeKind::Local), "2024-12-31T23:59:58+08:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StoreJson::FormatDateTime(c.value), c.text);
        const DateTime back = StoreJson::ParseDateTime(c.text);
        EXPECT_EQ(back, c.value) << c.text;
        // Checked separately because DateTime equality doesn't look at the kind.
        EXPECT_EQ(back.Kind(), c.value.Kind()) << c.text;
    }
}

TEST(StoreJsonTest, OffsetsAreReadAsLocalTime) {
    // An offset of zero still gives a local value, here 02:30 + 8 h = 10:30; only Z gives UTC.
    const DateTime fromUtc = StoreJson::ParseDateTime("2025-03-05T02:30:00+00:00");
    EXPECT_EQ(fromUtc, DateTime(2025, 3, 5, 10, 30, 0));
    EXPECT_EQ(fromUtc.Kind(), DateTimeKind::Local);
    // 21:30 at -05:00 is 02:30 UTC on the next day, so 10:30 in Shanghai. The .25 is 2500000
    // ticks.
    EXPECT_EQ(StoreJson::ParseDateTime("2025-03-04T21:30:00.25-05:00"),
              DateTime(2025, 3, 5, 10, 30, 0).AddTicks(2500000));
}

// Before 1901 Shanghai kept local mean time, +08:05:43; the file holds offsets in whole
// minutes, so such a local value is written "+08:05" and must read back as the same wall time.
TEST(StoreJsonTest, LocalTimesBeforeStandardTimeSurviveLoadAndSave) {
    // The dates lie on both sides of the change to standard time. Reading "+08:05" as an exact
    // offset would shift the earlier ones by the 43 seconds it leaves out.
    const DateTime cases[] = {
        DateTime(1850, 6, 15, 12, 34, 56, DateTimeKind::Local).AddTicks(7890000),
        DateTime(1900, 2, 1, 8, 0, 0, DateTimeKind::Local),
        DateTime(1900, 12, 31, 23, 59, 59, DateTimeKind::Local),
        DateTime(1901, 1, 2, 0, 0, 0, DateTimeKind::Local),
    };
    LocalData data;
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto item = std::make_shared<ActivityData>();
        item->LocalId = "old-" + std::to_string(i);
        item->CreateTime = cases[i];
        item->Deadline = cases[i];
        item->RRuleType = RepeatStatus::EveryMonth;
        data.RRuleList.push_back(item);
    }
    const std::string saved = StoreJson::Write(data);
    const LocalData loaded = StoreJson::Read(saved);
    ASSERT_EQ(loaded.RRuleList.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(loaded.RRuleList[i]->Deadline, cases[i]) << StoreJson::FormatDateTime(cases[i]);
        EXPECT_EQ(loaded.RRuleList[i]->Deadline.Kind(), DateTimeKind::Local);
        EXPECT_EQ(loaded.RRuleList[i]->CreateTime, cases[i]);
    }
    // Saving the loaded data gives the same text, so repeated loading and saving doesn't make the
    // times drift.
    EXPECT_EQ(StoreJson::Write(loaded), saved);
}

// Its UTC instant lies before the first representable one, yet as a local value it is valid.
TEST(StoreJsonTest, FirstLocalDayLoads) {
    const DateTime first(1, 1, 1, 0, 0, 0, DateTimeKind::Local);
    LocalData data;
    auto item = std::make_shared<ActivityData>();
    item->Deadline = first;
    data.RRuleList.push_back(item);
    // One text is written by hand and one comes from the writer, so the reader is tested
    // independently of what the writer chooses to produce.
    for (const std::string& text :
         {std::string(R"({"RRuleList":[{"deadline":"0001-01-01T00:00:00+08:05"}]})"),
          StoreJson::Write(data)}) {
        const LocalData loaded = StoreJson::Read(text);
        ASSERT_EQ(loaded.RRuleList.size(), 1u) << text;
        EXPECT_EQ(loaded.RRuleList[0]->Deadline, first) << text;
        EXPECT_EQ(loaded.RRuleList[0]->Deadline.Kind(), DateTimeKind::Local) << text;
    }
}

// Whatever slipped past the entry points, a store its reader would refuse is never written.
TEST(StoreJsonTest, WritingRefusesTextItCouldNotReadBack) {
    // Four kinds of invalid UTF-8: a byte that never occurs, a three-byte character cut after two,
    // an overlong form of "/", and half of a surrogate pair.
    for (const char* broken : {"\xFF", "开\xE4\xBC", "\xC0\xAF", "\xED\xA0\x80"}) {
        LocalData data;
        auto item = std::make_shared<ActivityData>();
        item->Description = std::string("备注") + broken;
        data.RRuleList.push_back(item);
        EXPECT_THROW(StoreJson::Write(data), std::runtime_error) << broken;
        // These bytes are U+FFFD, the replacement character. It often marks damaged text but is
        // itself valid UTF-8, so it must pass. The list shares the item, so data sees the new
        // description.
        item->Description = "备注\xEF\xBF\xBD";
        EXPECT_EQ(StoreJson::Read(StoreJson::Write(data)).RRuleList.at(0)->Description,
                  item->Description);
    }
}

TEST(StoreJsonTest, MalformedDateTimesAreRejected) {
    // Among these are a month 13, a 30 February, an hour 24, a point with no digits after it, and
    // eight fraction digits where ticks allow seven. Offsets need their colon, Z must be a
    // capital, and nothing may follow.
    for (const char* text :
         {"", "2025-03-05", "2025-03-05 10:30:00", "2025-13-05T10:30:00", "2025-02-30T10:30:00",
          "2025-03-05T24:00:00", "2025-03-05T10:30:00.", "2025-03-05T10:30:00.12345678",
          "2025-03-05T10:30:00+0800", "2025-03-05T10:30:00z", "2025-03-05T10:30:00+08:00x"}) {
        EXPECT_THROW(StoreJson::ParseDateTime(text), DataFormatError) << text;
    }
}

TEST(StoreJsonTest, ReadingIgnoresUnknownAndDerivedKeysAndDefaultsMissingOnes) {
    // The derived keys hold wrong values on purpose. The checks expect 3, 5 and false, worked out
    // from the deadline, and the doubled 2 in the finish list counts once.
    const ActivityData a = StoreJson::ReadActivity(
        R"({"name":"跑步","deadline":"2025-03-05T07:00:00","extra":{"x":[1,2]},)"
        R"("DDLTimeStamp":1,"DayOfWeek":6,"DayOfMonth":30,"IsFinish":true,"FinishList":[1,2,2]})");
    EXPECT_EQ(a.Name, "跑步");
    EXPECT_EQ(a.Description, "");
    EXPECT_EQ(a.EventId, "-1");
    EXPECT_EQ(a.LocalId, std::nullopt);
    EXPECT_EQ(a.FinishSet, (std::set<uint32_t>{1, 2}));
    EXPECT_EQ(a.DayOfWeek(), 3);
    EXPECT_EQ(a.DayOfMonth(), 5);
    EXPECT_FALSE(a.IsFinish());
}

TEST(StoreJsonTest, ItemRoundTripIsExact) {
    ActivityData a = Sample();
    // 77 ticks need all seven fraction digits, so any rounding would show.
    a.Deadline = DateTime(2025, 3, 5, 10, 30, 0, DateTimeKind::Local).AddTicks(77);
    EXPECT_EQ(StoreJson::ReadActivity(StoreJson::Write(a)), a);
    // Null must come back as null, not as the defaults "" and "-1" that a missing key gets.
    a.Name = std::nullopt;
    a.EventId = std::nullopt;
    EXPECT_EQ(StoreJson::ReadActivity(StoreJson::Write(a)), a);
}

TEST(StoreJsonTest, WrongValueTypesFailTheRead) {
    // 4294967296 is 2^32, one more than 32 bits hold, and -1 doesn't fit the unsigned finish list.
    // A null deadline is refused, although description may be null. "[]" is valid JSON but no
    // object and "{" is cut short; both must surface as DataFormatError and not as an exception of
    // the JSON library.
    for (const char* doc : {R"({"id":"7"})", R"({"id":1.5})", R"({"id":4294967296})",
                            R"({"name":5})", R"({"deadline":null})", R"({"rrule":4})",
                            R"({"FinishList":[-1]})", R"({"FinishList":{}})", "[]", "{"}) {
        EXPECT_THROW(StoreJson::ReadActivity(doc), DataFormatError) << doc;
    }
}

}  // namespace
}  // namespace KeltoProject::Models
