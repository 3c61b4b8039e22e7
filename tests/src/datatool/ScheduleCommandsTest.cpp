#include <gtest/gtest.h>

#include <sstream>

#include "engine/base/Clock.h"
#include "engine/base/DataDirectory.h"
#include "engine/base/Files.h"
#include "src/core/AESCryptor.h"
#include "src/core/GameInfo.h"
#include "src/datatool/DataTool.h"
#include "src/models/StoreJson.h"
#include "tests/src/core/TestSupport.h"

namespace KeltoProject::DataTool {
namespace {

namespace fs = std::filesystem;
constexpr const char* kDataKey = "abcdefghijklmnopqrstuvwx";

struct Result {
    int status;
    std::string out;
    std::string err;
};

Result RunTool(const std::vector<std::string>& words) {
    std::istringstream in;
    std::ostringstream out, err;
    Io io{in, out, err};
    const int status = DataTool::Run(words, io);
    return {status, out.str(), err.str()};
}

TEST(LunarCommandTest, OneLinePerDateWithTheFestival) {
    const Result r = RunTool({"lunar", "2024-02-09", "2024-02-11"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "2024-02-09\t兔年 癸卯 腊月三十\t除夕\n"
              "2024-02-10\t龙年 甲辰 正月初一\t春节\n"
              "2024-02-11\t龙年 甲辰 正月初二\t\n");
    EXPECT_EQ(RunTool({"lunar", "2024-04-04"}).out, "2024-04-04\t龙年 甲辰 二月廿六\t清明节\n");
    EXPECT_EQ(RunTool({"lunar", "2101-01-28"}).status, 0);
}

TEST(LunarCommandTest, DatesOutsideTheCalendarOrMalformedAreRefused) {
    for (const auto& words : std::vector<std::vector<std::string>>{
             {"lunar", "1901-02-18"}, {"lunar", "2101-01-27", "2101-01-29"}}) {
        const Result r = RunTool(words);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("outside the lunar calendar"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    for (const auto& words : std::vector<std::vector<std::string>>{
             {"lunar"},
             {"lunar", "2024-2-9"},
             {"lunar", "2024-02-30"},
             {"lunar", "2024-02-10", "2024-02-09"},
             {"lunar", "2024-02-10", "2024-02-11", "2024-02-12"}}) {
        EXPECT_EQ(RunTool(words).status, 2) << words.size();
    }
}

class AgendaCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Settings s;
        s.USER_DATA_KEY = kDataKey;
        s.SERVER_ACCESS_SECRET = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0";
        s.TOKEN = "QUJD";
        s.STATIC_ROOT_URL = "http://127.0.0.1:1";
        s.Save(settings);
    }
    void TearDown() override {
        GameInfo::Reset();
        engine::DataDirectory::SetPath(previousData);
    }
    void WriteStore(const std::string& plain) {
        Commons::AESCryptor cipher(std::string_view(kDataKey), std::string_view(""));
        engine::WriteFileAtomically(dir.Path() / "data" / "t" / "ud.data",
                                    Commons::ToText(cipher.Encrypt(Commons::ToBytes(plain))),
                                    false);
    }
    Result Agenda(std::vector<std::string> extra) {
        std::vector<std::string> words = {"agenda", "--settings", settings.string(), "--data-dir",
                                          (dir.Path() / "data").string()};
        words.insert(words.end(), extra.begin(), extra.end());
        return RunTool(words);
    }

    const fs::path previousData = engine::DataDirectory::Path();
    Testing::TempDir dir;
    const fs::path settings = dir.Path() / "settings.json";
};

TEST_F(AgendaCommandTest, PrintsEachDayWithRepeatingOccurrences) {
    WriteStore(
        R"({"StorageActivitySortList":[{"id":20250305,"data":{"a":{"localId":"a","name":"开会\t周报",)"
        R"("deadline":"2025-03-05T09:30:00","rrule":0,"FinishList":[1741138200]}}}],)"
        R"("RRuleList":[{"localId":"r","name":"跑步","deadline":"2025-03-04T07:00:00","rrule":1}]})");
    const Result r = Agenda({"--from", "2025-03-04", "--days", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "2025-03-04\t07:00\t跑步\t1\topen\n"
              "2025-03-05\t07:00\t跑步\t1\topen\n"
              "2025-03-05\t09:30\t开会 周报\t0\tdone\n");
    EXPECT_FALSE(fs::exists(dir.Path() / "data" / "kelto.lock"));  // read-only: no lock taken
}

TEST_F(AgendaCommandTest, DefaultsToSevenDaysFromToday) {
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
    engine::WriteFileAtomically(dir.Path() / "data" / "t" / "ud.data", "not a store", false);
    const Result r = Agenda({});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot be read"), std::string::npos) << r.err;
    EXPECT_EQ(engine::ReadFileBytes(dir.Path() / "data" / "t" / "ud.data"), "not a store");
    EXPECT_EQ(Agenda({"--days", "0"}).status, 2);
    EXPECT_EQ(Agenda({"--from", "tomorrow"}).status, 2);
}

TEST_F(AgendaCommandTest, NoStoreYetIsAnEmptyAgenda) {
    const Result r = Agenda({"--from", "2025-03-04"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(dir.Path() / "data" / "t" / "ud.data"));
}

}  // namespace
}  // namespace KeltoProject::DataTool
