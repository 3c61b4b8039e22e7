/*
 * Runs the data tool's check-in command on a temporary data folder and checks its exit status,
 * output and error text. The tests seal JSON under the test key, or write damaged bytes, to the
 * file the command reads, then look at that file again, because the command must never change it.
 * Settings are forgotten after each run and the check-in data after each test, so nothing carries
 * over.
 */
#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "src/checkin/SignData.h"
#include "tests/src/datatool/DataToolFixture.h"

namespace KeltoProject::DataTool {
namespace {

namespace fs = std::filesystem;

// A data folder with its settings; the check-in file written as the app writes it.
class CheckinCommandTest : public DataToolFixture {
  protected:
    // The check-in data is static state, which the base class does not clear.
    void TearDown() override {
        Controllers::SignData::Reset();
        DataToolFixture::TearDown();
    }
    void WriteSealed(const std::string& json) {
        DataToolFixture::WriteSealed(data / "t" / "sd.data", json);
    }
    Result Checkin() { return Tool(data, {"checkin"}); }

    // The base class's members are built first, so `dir` already exists here.
    const fs::path data = dir.Path() / "data";
};

TEST_F(CheckinCommandTest, PrintsEachHabitInFileOrderWithTheLevelAndItsBadge) {
    WriteSealed(R"({"SignCount":30,"SignDataSingle":{"早睡早起":6,"读书":81,"运动":5},)"
                R"("SignSettingItemStatus":{"运动":false}})");
    // The columns are name, count, level and badge. The level comes from the total of 30 and is
    // the same on every line; the badge comes from the habit's own count: 5 gives 0, 6 gives 1 and
    // 81 gives 5.
    const Result r = Checkin();
    ASSERT_EQ(r.status, 0) << r.err;
    // 30 check-ins start level 5; a hidden habit is listed with its count all the same.
    EXPECT_EQ(r.out, "早睡早起\t6\t5\t1\n读书\t81\t5\t5\n运动\t5\t5\t0\n");
}

// The nine default habits are listed at count 0, level 1 and badge 0.
TEST_F(CheckinCommandTest, NoFileReadsAsAFirstStartAndWritesNothing) {
    const Result r = Checkin();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "读书\t0\t1\t0\n散步\t0\t1\t0\n运动\t0\t1\t0\n吃早餐\t0\t1\t0\n学习\t0\t1\t0\n"
              "看新闻\t0\t1\t0\n日行一善\t0\t1\t0\n做计划\t0\t1\t0\n早睡早起\t0\t1\t0\n");
    EXPECT_FALSE(fs::exists(data / "t" / "sd.data"));
}

TEST_F(CheckinCommandTest, AnUnreadableFileExitsOneAndIsLeftAlone) {
    engine::WriteFileAtomically(data / "t" / "sd.data", "damaged", false);
    const Result r = Checkin();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("sd.data"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(engine::ReadFileBytes(data / "t" / "sd.data"), "damaged");
    EXPECT_EQ(std::distance(fs::directory_iterator(data / "t"), fs::directory_iterator()), 1)
        << "no backup from a tool";
}

// JSON under the right key, but holding none of the counters: not a check-in file of ours.
TEST_F(CheckinCommandTest, JsonOfAnotherShapeExitsOneInsteadOfShowingAFirstStart) {
    // The second document differs from a real one only in the case of its first letter, so key
    // names must match exactly.
    for (const char* doc : {"{}", R"({"signCount":3})", R"({"habits":{"读书":5}})"}) {
        WriteSealed(doc);
        const Result r = Checkin();
        EXPECT_EQ(r.status, 1) << doc;
        EXPECT_NE(r.err.find("sd.data"), std::string::npos) << doc << ": " << r.err;
        EXPECT_EQ(r.out, "") << doc;
        EXPECT_EQ(ReadSealed(data / "t" / "sd.data"), doc);
    }
}

// The bare name is given without its subfolder, yet the file under "t" is found.
TEST_F(CheckinCommandTest, DecryptFindsABareSdDataInTheDataFolder) {
    WriteSealed(R"({"SignCount":2})");
    const Result r = Tool(data, {"decrypt", "sd.data"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, R"({"SignCount":2})");
}

}  // namespace
}  // namespace KeltoProject::DataTool
