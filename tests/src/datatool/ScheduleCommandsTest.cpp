/*
 * Checks the tool's two reading commands, lunar and agenda, by their exact tab-separated lines.
 * The lunar tests need no fixture, only dates on the command line. The agenda tests first seal a
 * store into the fixture's data folder, then run the command and also look at what it left on
 * disk, since reading must neither lock, repair nor create a store.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/Clock.h"
#include "engine/base/Files.h"
#include "src/models/StoreJson.h"
#include "tests/src/datatool/DataToolFixture.h"

namespace KeltoProject::DataTool {
namespace {

namespace fs = std::filesystem;

TEST(LunarCommandTest, OneLinePerDateWithTheFestival) {
    // Both ends of the range are printed. A date without a festival keeps its last tab, so the
    // column count stays the same.
    const Result r = RunTool({"lunar", "2024-02-09", "2024-02-11"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "2024-02-09\t兔年 癸卯 腊月三十\t除夕\n"
              "2024-02-10\t龙年 甲辰 正月初一\t春节\n"
              "2024-02-11\t龙年 甲辰 正月初二\t\n");
    EXPECT_EQ(RunTool({"lunar", "2024-04-04"}).out, "2024-04-04\t龙年 甲辰 二月廿六\t清明节\n");
    // The last date that is accepted; the next test ends a range one day later and is refused.
    EXPECT_EQ(RunTool({"lunar", "2101-01-28"}).status, 0);
}

TEST(LunarCommandTest, DatesOutsideTheCalendarOrMalformedAreRefused) {
    // The second range starts on valid dates and ends on 2101-01-29. Its output must be empty too,
    // so the range is checked before a line is printed.
    for (const auto& words : std::vector<std::vector<std::string>>{
             {"lunar", "1901-02-18"}, {"lunar", "2101-01-27", "2101-01-29"}}) {
        const Result r = RunTool(words);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("outside the lunar calendar"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // These are faults of the command line, hence status 2 and not 1: no date, a date without
    // leading zeros, a day that doesn't exist, a reversed range, and one date too many.
    for (const auto& words : std::vector<std::vector<std::string>>{
             {"lunar"},
             {"lunar", "2024-2-9"},
             {"lunar", "2024-02-30"},
             {"lunar", "2024-02-10", "2024-02-09"},
             {"lunar", "2024-02-10", "2024-02-11", "2024-02-12"}}) {
        EXPECT_EQ(RunTool(words).status, 2) << words.size();
    }
}

class AgendaCommandTest : public DataToolFixture {
  protected:
    void WriteStore(const std::string& plain) { WriteSealed(data / "t" / "ud.data", plain); }
    // Puts the command's name in front, so tests pass only the options they are about.
    Result Agenda(std::vector<std::string> extra) {
        extra.insert(extra.begin(), "agenda");
        return Tool(data, extra);
    }

    const fs::path data = dir.Path() / "data";
};

TEST_F(AgendaCommandTest, PrintsEachDayWithRepeatingOccurrences) {
    WriteStore(
        R"({"StorageActivitySortList":[{"id":20250305,"data":{"a":{"localId":"a","name":"开会\t周报",)"
        R"("deadline":"2025-03-05T09:30:00","rrule":0,"FinishList":[1741138200]}}}],)"
        R"("RRuleList":[{"localId":"r","name":"跑步","deadline":"2025-03-04T07:00:00","rrule":1}]})");
    // The stored mark 1741138200 is 01:30 UTC on 5 March, which is 09:30 at UTC+8, the item's
    // deadline, so it prints as done. The tab in its name becomes a space because tabs separate
    // the columns.
    const Result r = Agenda({"--from", "2025-03-04", "--days", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "2025-03-04\t07:00\t跑步\t1\topen\n"
              "2025-03-05\t07:00\t跑步\t1\topen\n"
              "2025-03-05\t09:30\t开会 周报\t0\tdone\n");
    EXPECT_FALSE(fs::exists(data / "kelto.lock"));  // read-only: no lock taken
}

TEST_F(AgendaCommandTest, DefaultsToSevenDaysFromToday) {
    // Noon on 1 March is later than the item's 06:00, yet that day's occurrence is listed: the
    // range starts with the day, not the hour. Seven days then end on 7 March.
    engine::VirtualClock clock(engine::DateTime(2025, 3, 1, 12, 0, 0));
    engine::ScopedClock use(clock);
    WriteStore(
        R"({"RRuleList":[{"localId":"r","name":"晨读","deadline":"2025-01-01T06:00:00","rrule":1}]})");
    const Result r = Agenda({});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("2025-03-01\t06:00\t晨读")) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 7);
    EXPECT_NE(r.out.find("2025-03-07\t"), std::string::npos);
}

TEST_F(AgendaCommandTest, AnUnreadableStoreExitsOneWithTheReason) {
    engine::WriteFileAtomically(data / "t" / "ud.data", "not a store", false);
    const Result r = Agenda({});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot be read"), std::string::npos) << r.err;
    EXPECT_EQ(engine::ReadFileBytes(data / "t" / "ud.data"), "not a store");
    // The store is still unreadable here, so status 2 shows that the options are checked before it
    // is opened.
    EXPECT_EQ(Agenda({"--days", "0"}).status, 2);
    EXPECT_EQ(Agenda({"--from", "tomorrow"}).status, 2);
}

// JSON under the right key, but holding neither list: not a store, not an empty schedule.
TEST_F(AgendaCommandTest, JsonOfAnotherShapeExitsOneInsteadOfAnEmptyAgenda) {
    // The last document has the right kind of list under "rruleList", which differs from
    // "RRuleList" only in case and doesn't count.
    for (const char* doc : {"{}", R"({"items":[{"name":"x"}]})", R"({"rruleList":[]})"}) {
        WriteSealed(data / "t" / "ud.data", doc);
        const Result r = Agenda({});
        EXPECT_EQ(r.status, 1) << doc;
        EXPECT_NE(r.err.find("cannot be read"), std::string::npos) << doc << ": " << r.err;
        EXPECT_EQ(ReadSealed(data / "t" / "ud.data"), doc);
    }
}

// A missing store is not an error, unlike an unreadable one, and asking for the agenda must not
// create it.
TEST_F(AgendaCommandTest, NoStoreYetIsAnEmptyAgenda) {
    const Result r = Agenda({"--from", "2025-03-04"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(data / "t" / "ud.data"));
}

}  // namespace
}  // namespace KeltoProject::DataTool
