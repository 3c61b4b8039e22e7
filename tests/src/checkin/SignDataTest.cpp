/*
 * Checks the habit check-in counters through the whole life of their encrypted file: first start,
 * check-ins, a change of day, restarts, a file that can't be read, and removal. SignData keeps its
 * counters in statics, so the fixture resets them around each test and sets the clock by hand. A
 * typical test calls InitData to read or create the file, changes counters through the setters and
 * AddSign, saves with SaveData, then resets and reads again to see what survived. Files are
 * decrypted or sealed with the test key, so both the stored text and damaged input can be
 * examined.
 */
#include "src/checkin/SignData.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/base/Clock.h"
#include "engine/base/Files.h"
#include "src/core/AESCryptor.h"
#include "src/core/GameInfo.h"
#include "src/models/LocalData.h"
#include "src/schedule/DataDirectoryLock.h"
#include "tests/src/schedule/StoreFixture.h"

namespace KeltoProject::Controllers {
namespace {

namespace fs = std::filesystem;
using engine::DateTime;
using engine::DateTimeKind;
using Models::SignDataModel;

// The month is fixed at March 2025, so a test names only the day. The kind is Local because
// check-in days turn at local midnight; a stored UTC time has a test of its own.
DateTime At(int day, int hour, int minute = 0) {
    return DateTime(2025, 3, day, hour, minute, 0, DateTimeKind::Local);
}

// A data folder, keys and a clock of the test's own; SignData starts each test as a new run.
class SignDataTest : public StoreFixture {
  protected:
    // Reset drops counters that an earlier test in the same process may have left in the statics.
    // Every test starts at 10:30 on the 5th unless it moves the clock.
    void SetUp() override {
        StoreFixture::SetUp();
        clock.Set(At(5, 10, 30));
        SignData::Reset();
    }
    void TearDown() override {
        SignData::Reset();
        StoreFixture::TearDown();
    }

    // The file's document, decrypted.
    nlohmann::ordered_json Stored() const {
        // The ordered JSON type keeps keys as they stand in the file; the plain one would sort
        // them, and the order checks would prove nothing.
        return nlohmann::ordered_json::parse(
            OpenWithTestKey(engine::ReadFileBytes(GameInfo::SIGN_DATA_PATH())));
    }
    void WriteRaw(const std::string& bytes) {
        // As the app writes it: readable by the user only.
        engine::WriteFileAtomically(GameInfo::SIGN_DATA_PATH(), bytes, false,
                                    fs::perms::owner_read | fs::perms::owner_write);
    }
    // Whatever lies beside sd.data in the text folder counts as a backup, so a test that puts
    // another file there would upset the counts.
    std::vector<fs::path> Backups() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(GameInfo::TEXT_PATH())) {
            if (e.path().filename() != "sd.data") out.push_back(e.path());
        }
        return out;
    }
    // A new run of the app: nothing in memory, the file read again.
    void Restart() {
        SignData::Reset();
        SignData::InitData();
    }
    // One check-in takes several calls, since none does it all: AddSign moves only the daily
    // counter and the day count, so the habit's own count and the total are raised here. SaveData
    // comes last, or a Restart would lose the changes.
    void CheckIn(const std::string& habit) {
        SignData::SetStatus(habit, true);
        SignData::SetDaycount(habit, SignData::SignDataSingle[habit] + 1);
        ++SignData::SignCount;
        SignData::AddSign(true);
        SignData::SaveData();
    }
};

// The file is read back rather than the statics, because the two differ after a first start: the
// file still holds the default date while memory has moved on to the clock's day.
TEST_F(SignDataTest, FirstStartWritesTheDefaultsInFieldAndHabitOrder) {
    SignData::InitData();
    const auto doc = Stored();
    std::vector<std::string> keys;
    for (const auto& [key, value] : doc.items()) keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"SignCountToday", "ThisDate", "SignCount", "SignDays",
                                        "SignDataSingle", "SignStatus", "SignSettingItemStatus"}));
    EXPECT_EQ(doc["ThisDate"], "2020-01-01T00:00:00") << "written before the day change";
    std::vector<std::string> habits;
    for (const auto& [habit, days] : doc["SignDataSingle"].items()) {
        habits.push_back(habit);
        EXPECT_EQ(days, 0);
        EXPECT_EQ(doc["SignStatus"][habit], false);
        EXPECT_EQ(doc["SignSettingItemStatus"][habit], true);
    }
    EXPECT_EQ(habits, SignDataModel::Habits());
    // In memory the day has already turned to today.
    EXPECT_EQ(SignData::ThisDate.Date(), At(5, 0).Date());
    EXPECT_EQ(SignData::SignCount, 0);
    EXPECT_EQ(SignData::SignDays, 0);
}

// Traced through the four calls, SignCountToday goes 1, 2, 1, 0 while SignDays goes 1, 1, 1, 0.
// Only the steps between 0 and 1 touch SignDays.
TEST_F(SignDataTest, SignDaysCountsOnlyTheFirstCheckInOfADayAndFallsBack) {
    SignData::InitData();
    SignData::AddSign(true);
    EXPECT_EQ(SignData::SignDays, 1);
    SignData::AddSign(true);
    EXPECT_EQ(SignData::SignCountToday, 2);
    EXPECT_EQ(SignData::SignDays, 1) << "the second habit of the day is the same day";
    SignData::AddSign(false);
    EXPECT_EQ(SignData::SignDays, 1);
    SignData::AddSign(false);
    EXPECT_EQ(SignData::SignCountToday, 0);
    EXPECT_EQ(SignData::SignDays, 0) << "taking back the day's last check-in takes the day back";
}

TEST_F(SignDataTest, MidnightStartsANewDayAndKeepsEveryCount) {
    SignData::InitData();
    CheckIn("运动");
    CheckIn("读书");
    clock.Set(At(5, 23, 59));
    Restart();
    EXPECT_TRUE(SignData::SignStatus["运动"]) << "still the same day";
    EXPECT_EQ(SignData::SignCountToday, 2);

    // One minute later on the clock, but a new calendar date: the day turns by date, not by hours
    // passed.
    clock.Set(At(6, 0, 0));
    Restart();
    EXPECT_EQ(SignData::SignCountToday, 0);
    for (const auto& [habit, done] : SignData::SignStatus) EXPECT_FALSE(done) << habit;
    // The size is checked because the loop above would also pass on an empty map; the turn must
    // set each habit to false, not remove it.
    EXPECT_EQ(SignData::SignStatus.size(), 9u);
    EXPECT_EQ(SignData::SignDataSingle["运动"], 1);
    EXPECT_EQ(SignData::SignDataSingle["读书"], 1);
    EXPECT_EQ(SignData::SignCount, 2);
    EXPECT_EQ(SignData::SignDays, 1);
    EXPECT_EQ(SignData::ThisDate.Date(), At(6, 0).Date());

    // The new day's first check-in counts a second day.
    CheckIn("运动");
    // SignDays goes from 1 to 2, since the daily counter was back at 0 before this check-in.
    EXPECT_EQ(SignData::SignDays, 2);
    EXPECT_EQ(SignData::SignDataSingle["运动"], 2);
}

// The file remembers one day only, so a day before it may have been counted already: until the
// clock passes that day again, check-ins add to that day and count no new one.
TEST_F(SignDataTest, MovingTheClockBackCountsNoDayTwice) {
    struct Case {
        std::vector<int> days;  // of March, one check-in on each, a new run each time
        int32_t signDays;
    };
    // In {5, 4, 6} the 5th makes one day, the 4th lies before it and adds none, and the 6th lies
    // past it and makes two. In {5, 4, 5} the return to the 5th is the day already counted, so it
    // stays at one.
    for (const Case& c : {Case{{5, 4, 5}, 1}, Case{{5, 4, 6}, 2}, Case{{5, 6, 5, 6}, 2},
                          Case{{5, 1, 2, 3, 4, 5, 6}, 2}}) {
        // Both calls are needed between cases: Reset clears memory and DellData the file, or the
        // counts of one case would run on into the next.
        SignData::Reset();
        SignData::DellData();
        for (size_t i = 0; i < c.days.size(); ++i) {
            clock.Set(At(c.days[i], 10));
            Restart();
            // Each run takes another habit, so no habit is checked in twice, even when a date
            // comes round again.
            CheckIn(SignDataModel::Habits()[i]);
        }
        EXPECT_EQ(SignData::SignDays, c.signDays) << c.days.size() << " runs from the 5th";
        EXPECT_EQ(SignData::SignCount, static_cast<int32_t>(c.days.size()));
        Restart();
        EXPECT_EQ(SignData::SignDays, c.signDays) << "as the file keeps it";
    }
}

// Month and day match and only the year differs, so a comparison that left out the year would keep
// yesterday's ticks.
TEST_F(SignDataTest, SameDayOfAnotherYearIsANewDay) {
    SignData::InitData();
    CheckIn("散步");
    clock.Set(DateTime(2026, 3, 5, 10, 30, 0, DateTimeKind::Local));
    Restart();
    EXPECT_FALSE(SignData::SignStatus["散步"]);
    EXPECT_EQ(SignData::SignCountToday, 0);
}

TEST_F(SignDataTest, AStoredUtcDateIsComparedAsLocalTime) {
    // 2025-03-05 20:00 UTC is already the 6th in Shanghai: the 6th is the same day.
    SignDataModel model = SignDataModel::Defaults();
    // 20:00 UTC is 04:00 on the 6th at UTC+8. Comparing the stored date unconverted would give the
    // 5th, and the tick and the daily count would be cleared.
    model.ThisDate = DateTime(2025, 3, 5, 20, 0, 0, DateTimeKind::Utc);
    model.SignCountToday = 1;
    model.SignStatus["学习"] = true;
    WriteRaw(SealWithTestKey(model.ToJson()));
    clock.Set(At(6, 9));
    SignData::InitData();
    EXPECT_TRUE(SignData::SignStatus["学习"]);
    EXPECT_EQ(SignData::SignCountToday, 1);
}

TEST_F(SignDataTest, HiddenHabitsKeepTheirCountsThroughARestart) {
    SignData::InitData();
    CheckIn("看新闻");
    // The choice only hides the habit. Its count sits in another map and must not be touched by
    // hiding, saving or loading.
    SignData::SetChoice("看新闻", false);
    SignData::SaveData();
    Restart();
    EXPECT_FALSE(SignData::SignSettingItemStatus["看新闻"]);
    EXPECT_EQ(SignData::SignDataSingle["看新闻"], 1);
    SignData::ResetChoice("看新闻");
    EXPECT_TRUE(SignData::SignSettingItemStatus["看新闻"]);
}

TEST_F(SignDataTest, SettersAddMissingHabitsAtTheEndAndDellRemovesThem) {
    SignData::InitData();
    SignData::SetDaycount("冥想", 3);
    EXPECT_EQ(std::prev(SignData::SignDataSingle.end())->first, "冥想");
    SignData::DellDaycount("冥想");
    SignData::DellStatus("读书");
    EXPECT_EQ(SignData::SignDataSingle.size(), 9u);
    // Uses find because indexing a missing habit would add it and hide the removal.
    EXPECT_EQ(SignData::SignStatus.find("读书"), SignData::SignStatus.end());
    SignData::ResetStatus("读书");
    EXPECT_FALSE(SignData::SignStatus["读书"]);
}

// Each parameter is either a word that picks a way of writing the file or the text to be sealed in
// it.
class SignDataUnreadableTest : public SignDataTest,
                               public ::testing::WithParamInterface<const char*> {};

// Not encrypted, under another key, not JSON, the wrong shape, a count past 32 bits, or JSON
// holding none of the counters.
TEST_P(SignDataUnreadableTest, IsBackedUpAndTheCountersStartAfreshOnce) {
    const std::string param = GetParam();
    std::string bytes;
    if (param == "plain") {
        bytes = "{\"SignCount\":3}";
    } else if (param == "other-key") {
        // This JSON and the plain one hold a valid counter, so it is the sealing alone that makes
        // them unreadable.
        Commons::AESCryptor other(std::string_view("zzzzzzzzzzzzzzzzzzzzzzzz"),
                                  std::string_view(""));
        bytes = Commons::ToText(other.Encrypt(Commons::ToBytes("{\"SignCount\":3}")));
    } else {
        // Sealed with the right key, so decryption succeeds and it is the content that must be
        // refused.
        bytes = SealWithTestKey(param);
    }
    WriteRaw(bytes);
    clock.Set(At(5, 21, 30));
    SignData::InitData();

    const auto backups = Backups();
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(engine::ReadFileBytes(backups[0]), bytes)
        << "the backup keeps the bytes as they were";
    EXPECT_EQ(fs::status(backups[0]).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << "and is as private as the file";
    // The clock stands at 21:30 but the name begins with 0930: the hour in a backup's name runs on
    // twelve hours, so morning and evening share a prefix.
    EXPECT_TRUE(backups[0].filename().string().starts_with("202503050930_"))
        << backups[0].filename();
    EXPECT_EQ(SignData::LastBackup(), backups[0]);
    EXPECT_EQ(SignData::SignCount, 0);
    EXPECT_EQ(SignData::SignDataSingle.size(), 9u);
    // Taking the notice also clears it, so the second call must return false.
    EXPECT_TRUE(SignData::TakeBackedUpNotice());
    EXPECT_FALSE(SignData::TakeBackedUpNotice()) << "told once";

    // The fresh file reads back: the next entry makes no second backup and no second notice.
    CheckIn("吃早餐");
    SignData::InitData();
    EXPECT_EQ(Backups().size(), 1u);
    EXPECT_FALSE(SignData::TakeBackedUpNotice());
    EXPECT_EQ(SignData::SignDataSingle["吃早餐"], 1);
}

// 4294967296 is 2 to the 32nd and would become 0 if cut to 32 bits, so it must be refused instead
// of narrowed. Key names are matched by case: "signCount" is not a counter, which leaves that last
// object as good as "{}".
INSTANTIATE_TEST_SUITE_P(Files, SignDataUnreadableTest,
                         ::testing::Values("plain", "other-key", "not json", "[1,2]",
                                           R"({"SignCount":"3"})", R"({"SignStatus":{"读书":1}})",
                                           R"({"SignDataSingle":{"读书":4294967296}})",
                                           R"({"ThisDate":"yesterday"})", "{}",
                                           R"({"signCount":3,"Habits":{}})"));

// A file of zero bytes exists, so it is backed up and reported, not taken for a first start.
TEST_F(SignDataTest, AnEmptyFileIsUnreadableToo) {
    WriteRaw("");
    SignData::InitData();
    EXPECT_EQ(Backups().size(), 1u);
    EXPECT_TRUE(SignData::TakeBackedUpNotice());
}

// One known key is enough for the document to be accepted, and unknown ones are ignored. Absent
// maps stay empty here: FromJson does not fill in the habits that Defaults() gives.
TEST_F(SignDataTest, MissingKeysKeepTheirDefaults) {
    const SignDataModel model = SignDataModel::FromJson(R"({"SignCount":7,"Extra":1})");
    EXPECT_EQ(model.SignCount, 7);
    EXPECT_EQ(model.ThisDate, DateTime(2020, 1, 1));
    EXPECT_TRUE(model.SignDataSingle.empty());
}

TEST_F(SignDataTest, ModelJsonRoundTripsWithTheOrderOfTheMaps) {
    SignDataModel model;
    model.SignCountToday = 2;
    model.ThisDate = At(5, 8, 15);
    model.SignCount = 40;
    model.SignDays = 12;
    model.SignDataSingle["早睡早起"] = 9;
    model.SignDataSingle["做计划"] = 31;
    model.SignStatus["早睡早起"] = true;
    model.SignSettingItemStatus["做计划"] = false;
    const SignDataModel back = SignDataModel::FromJson(model.ToJson());
    // Comparing the text also compares the order of the map entries.
    EXPECT_EQ(back.ToJson(), model.ToJson());
    EXPECT_EQ(back.SignDataSingle.begin()->first, "早睡早起");
    EXPECT_EQ(back.ThisDate, model.ThisDate);
}

TEST_F(SignDataTest, SavingWithoutTheStoreTakesTheDataFolderLock) {
    SignData::InitData();
    // Another app holds the folder: nothing is written under it.
    DataDirectoryLock other(engine::DataDirectory::Path());
    const std::string before = engine::ReadFileBytes(GameInfo::SIGN_DATA_PATH());
    // Changes a counter so that a write slipping through would alter the file's bytes.
    SignData::SignCount = 5;
    EXPECT_THROW(SignData::SaveData(), DataDirectoryInUseError);
    EXPECT_EQ(engine::ReadFileBytes(GameInfo::SIGN_DATA_PATH()), before);
}

TEST_F(SignDataTest, DellDataRemovesTheFile) {
    SignData::InitData();
    ASSERT_TRUE(fs::exists(GameInfo::SIGN_DATA_PATH()));
    SignData::DellData();
    EXPECT_FALSE(fs::exists(GameInfo::SIGN_DATA_PATH()));
    // With the file gone, LoadData reports false rather than throwing.
    EXPECT_FALSE(SignData::LoadData());
}

}  // namespace
}  // namespace KeltoProject::Controllers
