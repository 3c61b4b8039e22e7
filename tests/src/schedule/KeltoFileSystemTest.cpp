/*
 * Runs the store against real files in a test folder: starting, saving, reloading, locking, and
 * recovering from a file it cannot read. A call to Start() plays a new run of the app, so what a
 * test finds after a second Start() is what reached the disk, while the reference from the first
 * still shows memory. Decrypted() and SealWithTestKey() let the tests look at the JSON inside the
 * encrypted file or plant their own. The later tests fix which contents count as a store and which
 * are set aside as a backup before an empty store is started.
 */
#include "src/schedule/KeltoFileSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "engine/base/Log.h"
#include "src/models/StoreJson.h"
#include "tests/src/schedule/StoreFixture.h"

namespace KeltoProject::Controllers {
namespace {

namespace fs = std::filesystem;
using engine::DateTime;
using Models::ActivityPtr;
using Models::RepeatStatus;

// Everything in the folder besides the store file counts, so an empty result also proves that
// nothing else was left behind. The order of the entries is unspecified, and the iterator throws
// if the folder does not exist.
std::vector<fs::path> Backups() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(GameInfo::TEXT_PATH())) {
        if (entry.path().filename() != "ud.data") found.push_back(entry.path());
    }
    return found;
}

class KeltoFileSystemTest : public StoreFixture {};

TEST_F(KeltoFileSystemTest, FirstStartWritesAnEmptyStore) {
    KeltoFileSystem& store = Start();
    EXPECT_EQ(KeltoFileSystem::GetInstance(), &store);
    EXPECT_TRUE(store.IsInit());
    EXPECT_FALSE(store.TakeBackedUpNotice());
    // Compared as exact text, so the order of the two keys and the lack of spaces are part of the
    // check.
    EXPECT_EQ(Decrypted(), R"({"StorageActivitySortList":[],"RRuleList":[]})");
    // The file holds encrypted blocks of 16 bytes, so a whole store has a length divisible by 16.
    EXPECT_EQ(engine::ReadFileBytes(StoreFile()).size() % 16, 0u);
    // Masked to the permission bits and compared whole: any access for group or others fails the
    // check.
    EXPECT_EQ(fs::status(StoreFile()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // Ending the scene must also clear the instance, or callers would be handed a store that is
    // gone.
    scene.reset();
    EXPECT_EQ(KeltoFileSystem::GetInstance(), nullptr);
}

TEST_F(KeltoFileSystemTest, ChangesLastOnlyWhenSaved) {
    // No Save follows, so the next Start() reads the file as it was and the item is gone.
    Start().AddActiviy(NewItem("lost", DateTime(2025, 3, 5, 18, 0, 0)));
    EXPECT_TRUE(Start().GetOneDayActivity(DateTime(2025, 3, 5)).empty());

    const ActivityPtr kept = NewItem("kept", DateTime(2025, 3, 5, 18, 0, 0));
    KeltoFileSystem& store = Start();
    store.AddActiviy(kept);
    store.Save();
    ASSERT_TRUE(kept->LocalId);
    // 32 hexadecimal digits and four hyphens make 36 characters.
    EXPECT_EQ(kept->LocalId->size(), 36u);
    const auto doc = nlohmann::json::parse(Decrypted());
    ASSERT_EQ(doc["StorageActivitySortList"].size(), 1u);
    // The id of a day entry is its date written as one number: 2025 * 10000 + 3 * 100 + 5 =
    // 20250305.
    EXPECT_EQ(doc["StorageActivitySortList"][0]["id"], 20250305);
    // Within a day the items are keyed by their LocalId, so the id must be set before the item is
    // filed.
    EXPECT_EQ(doc["StorageActivitySortList"][0]["data"][*kept->LocalId]["name"], "kept");

    const auto day = Start().GetOneDayActivity(DateTime(2025, 3, 5));
    ASSERT_EQ(day.size(), 1u);
    // The reloaded item is another object, so the contents are compared, not the pointers.
    EXPECT_EQ(*day[0], *kept);
}

TEST_F(KeltoFileSystemTest, EachAddGivesANewLocalId) {
    KeltoFileSystem& store = Start();
    const ActivityPtr item = NewItem("a", DateTime(2025, 3, 5, 9, 0, 0));
    // An id brought along by the caller is replaced: adding sets a new one each time.
    item->LocalId = "given";
    store.AddActiviy(item);
    const std::string first = *item->LocalId;
    EXPECT_NE(first, "given");
    // The form of a random UUID: the third group starts with the version digit 4 and the fourth
    // with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(
        first, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    // Even the same object gets another id when it is added again, so an id kept from before the
    // removal no longer finds it.
    store.RemoveActivity(item);
    store.AddActiviy(item);
    EXPECT_NE(*item->LocalId, first);
}

TEST_F(KeltoFileSystemTest, RemovingTheLastItemOfADayDropsTheDay) {
    KeltoFileSystem& store = Start();
    const ActivityPtr a = NewItem("a", DateTime(2025, 3, 5, 9, 0, 0));
    const ActivityPtr b = NewItem("b", DateTime(2025, 3, 6, 9, 0, 0));
    store.AddActiviy(a);
    store.AddActiviy(b);
    store.RemoveActivity(a);
    store.Save();
    const auto doc = nlohmann::json::parse(Decrypted());
    ASSERT_EQ(doc["StorageActivitySortList"].size(), 1u);
    EXPECT_EQ(doc["StorageActivitySortList"][0]["id"], 20250306);
    // The day entry must be gone in memory too, not just left out when the file is written.
    EXPECT_FALSE(store.AppLocalData->ActivitySortList.contains(20250305));
    // Unknown or id-less items are ignored.
    store.RemoveActivity(NewItem("never added", DateTime(2025, 3, 6, 9, 0, 0)));
    // Neither call may throw or touch the remaining item, which the count below confirms.
    store.RemoveActivity(nullptr);
    EXPECT_EQ(store.GetOneDayActivity(DateTime(2025, 3, 6)).size(), 1u);
}

TEST_F(KeltoFileSystemTest, ModifyMovesAnItemToItsNewDayUnderANewId) {
    KeltoFileSystem& store = Start();
    const ActivityPtr item = NewItem("old", DateTime(2025, 3, 5, 9, 0, 0));
    store.AddActiviy(item);
    const std::string oldId = *item->LocalId;
    // Changing an item takes it out of its old day and files it under the new one, and filing
    // gives it a new id. Callers must read LocalId again afterwards.
    store.ModifyActivity(item, "new", DateTime(2025, 3, 8, 20, 0, 0), RepeatStatus::NoRepeat, 10);
    EXPECT_NE(*item->LocalId, oldId);
    EXPECT_TRUE(store.GetOneDayActivity(DateTime(2025, 3, 5)).empty());
    const auto moved = store.GetOneDayActivity(DateTime(2025, 3, 8));
    ASSERT_EQ(moved.size(), 1u);
    // The same object is moved, so pointers to it held elsewhere show the new values.
    EXPECT_EQ(moved[0], item);
    EXPECT_EQ(item->Name, "new");
    EXPECT_EQ(item->advanceTime, 10);

    // To a repeating kind: out of the day map, into the repeating list.
    store.ModifyActivity(item, "daily", DateTime(2025, 3, 8, 20, 0, 0), RepeatStatus::EveryDay, 0);
    // The day map becomes empty because the item was the last of its day; a leftover would make it
    // appear both as a single and as a repeating item.
    EXPECT_TRUE(store.AppLocalData->ActivitySortList.empty());
    ASSERT_EQ(store.AppLocalData->RRuleList.size(), 1u);
    EXPECT_EQ(store.GetOneDayActivity(DateTime(2025, 4, 1)).size(), 1u);
}

TEST_F(KeltoFileSystemTest, RemovingAnOccurrenceRemovesTheWholeRepeatingItem) {
    KeltoFileSystem& store = Start();
    store.AddActiviy(NewItem("weekly", DateTime(2025, 3, 5, 8, 0, 0), RepeatStatus::EveryWeek));
    // 2 April is four weeks after the start, so the list holds a computed copy and not the stored
    // object.
    const auto later = store.GetOneDayActivity(DateTime(2025, 4, 2));
    ASSERT_EQ(later.size(), 1u);
    // The copy shares only its id with the stored item, so removal cannot go by pointer. It takes
    // away the past and the future occurrences alike.
    store.RemoveActivity(later[0]);
    EXPECT_TRUE(store.AppLocalData->RRuleList.empty());
    EXPECT_TRUE(store.GetOneDayActivity(DateTime(2025, 3, 5)).empty());
}

TEST_F(KeltoFileSystemTest, CompletionIsPerOccurrenceAndCopiesKeepTheirSnapshot) {
    KeltoFileSystem& store = Start();
    store.AddActiviy(NewItem("daily", DateTime(2025, 3, 5, 18, 0, 0), RepeatStatus::EveryDay));
    // 10 March 2025 is a Monday, five days after the first occurrence.
    const ActivityPtr monday = store.GetOneDayActivity(DateTime(2025, 3, 10))[0];
    store.ChangeStatus(monday, !monday->IsFinish());

    EXPECT_FALSE(monday->IsFinish());  // the copy handed out before is a snapshot
    EXPECT_TRUE(monday->FinishSet.empty());
    // The mark went to the stored item, so a newly made copy for that day carries it, while the
    // days before and after stay open.
    EXPECT_TRUE(store.GetOneDayActivity(DateTime(2025, 3, 10))[0]->IsFinish());
    EXPECT_FALSE(store.GetOneDayActivity(DateTime(2025, 3, 11))[0]->IsFinish());
    EXPECT_FALSE(store.GetOneDayActivity(DateTime(2025, 3, 5))[0]->IsFinish());
    // Saved at once.
    EXPECT_TRUE(Start().GetOneDayActivity(DateTime(2025, 3, 10))[0]->IsFinish());

    KeltoFileSystem& again = Start();
    // Clearing works the same way: the occurrence passed in tells the store which day's mark to
    // drop.
    again.ChangeStatus(again.GetOneDayActivity(DateTime(2025, 3, 10))[0], false);
    EXPECT_FALSE(Start().GetOneDayActivity(DateTime(2025, 3, 10))[0]->IsFinish());
}

// A file with one item and one done mark, read in some zone: the time its card shows and
// whether the card is done. Plain deadlines keep their wall-clock time and their marks, from
// whichever zone; a deadline with an offset (the phone app's) is an instant, as its mark is.
TEST_F(KeltoFileSystemTest, DoneMarksMadeInOneZoneReadInAnother) {
    // One row is one file content, the zone it is read in, the day asked for, and what the card
    // should then show.
    struct Case {
        const char* deadline;  // as in the file
        int rrule;
        uint32_t mark;
        const char* zone;  // read in
        DateTime day;
        const char* shown;
        bool done;
    };
    // The two marks are 18000 seconds, or five hours, apart: the difference between +13 and +8.
    constexpr uint32_t kShanghai1800 = 1741168800;  // 2025-03-05 18:00 in Shanghai (10:00 UTC)
    constexpr uint32_t kTonga1800 = 1741150800;     // 18:00 the same day in Tonga (+13)
    // Nearness in time alone does not settle the daily rows. In New York the Shanghai mark reads
    // 05:00 on 5 March: 11 hours after 18:00 on the 4th but 13 hours before 18:00 on the 5th, and
    // yet it belongs to the 5th. Among deadlines with an offset, +08:00 is shown as 19:00 in
    // Tokyo, while the one ending in Z keeps its 10:00 in Berlin.
    const Case cases[] = {
        {"2025-03-05T18:00:00", 0, kShanghai1800, "Asia/Shanghai", DateTime(2025, 3, 5), "18:00",
         true},
        {"2025-03-05T18:00:00", 0, kShanghai1800, "Asia/Tokyo", DateTime(2025, 3, 5), "18:00",
         true},
        {"2025-03-05T18:00:00", 0, kShanghai1800, "America/Los_Angeles", DateTime(2025, 3, 5),
         "18:00", true},
        {"2025-03-05T18:00:00", 0, kShanghai1800, "Asia/Kolkata", DateTime(2025, 3, 5), "18:00",
         true},
        // 67 minutes is no zone's offset: a mark of something else.
        {"2025-03-05T18:00:00", 0, kShanghai1800 - 67 * 60, "Asia/Shanghai", DateTime(2025, 3, 5),
         "18:00", false},
        {"2025-03-05T18:00:00+08:00", 0, kShanghai1800, "Asia/Shanghai", DateTime(2025, 3, 5),
         "18:00", true},
        {"2025-03-05T18:00:00+08:00", 0, kShanghai1800, "Asia/Tokyo", DateTime(2025, 3, 5), "19:00",
         true},
        {"2025-03-05T10:00:00Z", 0, kShanghai1800, "Europe/Berlin", DateTime(2025, 3, 5), "10:00",
         true},
        // A daily item's mark made far east stays with its own day, not the day before.
        {"2025-03-01T18:00:00", 1, kTonga1800, "Asia/Shanghai", DateTime(2025, 3, 5), "18:00",
         true},
        {"2025-03-01T18:00:00", 1, kTonga1800, "Asia/Shanghai", DateTime(2025, 3, 4), "18:00",
         false},
        {"2025-03-01T18:00:00", 1, kTonga1800, "Asia/Shanghai", DateTime(2025, 3, 6), "18:00",
         false},
        {"2025-03-01T18:00:00", 1, kShanghai1800, "America/New_York", DateTime(2025, 3, 5), "18:00",
         true},
        {"2025-03-01T18:00:00", 1, kShanghai1800, "America/New_York", DateTime(2025, 3, 4), "18:00",
         false},
    };
    for (const Case& c : cases) {
        // The single item is written by hand, so the deadline text and the mark reach the reader
        // exactly as the row gives them.
        const std::string item = std::string(R"({"localId":"x","name":"x","deadline":")") +
                                 c.deadline + R"(","rrule":)" + std::to_string(c.rrule) +
                                 R"(,"FinishList":[)" + std::to_string(c.mark) + "]}";
        // An item that does not repeat belongs under the entry of its day, a repeating one in
        // RRuleList. All rows of the first kind are due on 5 March, which is why the id can be
        // fixed.
        WriteStore(SealWithTestKey(
            c.rrule == 0 ? R"({"StorageActivitySortList":[{"id":20250305,"data":{"x":)" + item +
                               R"(}}],"RRuleList":[]})"
                         : R"({"StorageActivitySortList":[],"RRuleList":[)" + item + "]}"));
        // Set before Start(), so that the file is read in this zone, and kept to the end of the
        // loop turn, so that the day list and IsFinish() are worked out in it as well.
        Testing::ScopedTimeZone zone(c.zone);
        const auto day = Start().GetOneDayActivity(c.day);
        const std::string what =
            std::string(c.deadline) + " in " + c.zone + " on " + c.day.ToString();
        // Stops at a missing item, since the lines below read day[0].
        ASSERT_EQ(day.size(), 1u) << what;
        EXPECT_EQ(day[0]->Deadline.ToString("HH:mm"), c.shown) << what;
        EXPECT_EQ(day[0]->IsFinish(), c.done) << what;
    }
}

TEST_F(KeltoFileSystemTest, ChangeStatusOfAMovedItemFindsNothingButStillSaves) {
    KeltoFileSystem& store = Start();
    const ActivityPtr item = NewItem("a", DateTime(2025, 3, 5, 9, 0, 0));
    store.AddActiviy(item);  // not saved yet
    // The deadline is changed behind the store's back: the item is still filed under 5 March,
    // while the lookup goes by the 9th and finds nothing.
    item->Deadline = DateTime(2025, 3, 9, 9, 0, 0);
    store.ChangeStatus(item, true);
    EXPECT_TRUE(item->FinishSet.empty());
    const auto doc = nlohmann::json::parse(Decrypted());
    // The item had not been saved before, so finding it in the file proves that ChangeStatus wrote
    // the store although it marked nothing.
    ASSERT_EQ(doc["StorageActivitySortList"].size(), 1u);
    EXPECT_EQ(doc["StorageActivitySortList"][0]["data"][*item->LocalId]["FinishList"].size(), 0u);
}

TEST_F(KeltoFileSystemTest, StoresLargerThanOneReadChunkLoadWhole) {
    KeltoFileSystem& store = Start();
    const ActivityPtr big = NewItem("big", DateTime(2025, 3, 5, 9, 0, 0));
    // 7340155 characters, so the size is not a round multiple of a mebibyte and the last part read
    // is a partial one.
    big->Description = std::string(7 * 1024 * 1024 + 123, 'x');
    store.AddActiviy(big);
    store.Save();
    // Guards the test itself: the file must exceed 6291456 bytes, twice 3 MiB, or the load below
    // would no longer cover several chunks.
    ASSERT_GT(fs::file_size(StoreFile()), 2u * 3 * 1024 * 1024);
    const auto day = Start().GetOneDayActivity(DateTime(2025, 3, 5));
    ASSERT_EQ(day.size(), 1u);
    EXPECT_EQ(day[0]->Description, big->Description);
}

TEST_F(KeltoFileSystemTest, AFailedSaveIsRaisedAndTheChangeStaysInMemory) {
    KeltoFileSystem& store = Start();
    fs::remove_all(GameInfo::TEXT_PATH());
    // A plain file takes the folder's place, so saving cannot simply create the folder again. The
    // stream is a temporary, closed at the end of the statement.
    std::ofstream(dir.Path() / "t") << "a file where the folder should be";
    store.AddActiviy(NewItem("a", DateTime(2025, 3, 5, 9, 0, 0)));
    // The failure has to reach the caller; swallowed, it would let the user believe that the
    // change was kept.
    EXPECT_ANY_THROW(store.Save());
    // The item is still there after the failed write, so a later Save can try again.
    EXPECT_EQ(store.GetOneDayActivity(DateTime(2025, 3, 5)).size(), 1u);
}

TEST_F(KeltoFileSystemTest, ASecondAppOnTheSameFolderIsRefused) {
    KeltoFileSystem& first = Start();
    // A second scene in the same process stands in for a second running app; the first store holds
    // the folder meanwhile.
    engine::Scene second;
    try {
        second.Add<KeltoFileSystem>();
        FAIL() << "the second store started";
    } catch (const DataDirectoryInUseError& e) {
        // The message must name the folder, so that the user can tell which one is taken.
        EXPECT_NE(std::string(e.what()).find(dir.Path().string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("in use by another running Kelto"), std::string::npos);
    }
    // The refused store, still in its scene, never stands in for the running one.
    EXPECT_EQ(KeltoFileSystem::GetInstance(), &first);
    scene.reset();  // the first one ends: its lock goes
    EXPECT_TRUE(Start().IsInit());
}

TEST_F(KeltoFileSystemTest, StartingBeforeTheSettingsAreLoadedIsAnErrorNotARecovery) {
    // Leaves a good store file behind, so the error below cannot come from the file.
    Start().Save();
    GameInfo::Reset();
    // Without settings the file cannot be read, but that says nothing about the file. Treated as a
    // recovery, this would set a good store aside and start an empty one.
    EXPECT_THROW(Start(), std::logic_error);
    EXPECT_TRUE(Backups().empty());
}

TEST_F(KeltoFileSystemTest, ReadOnlyOpeningNeedsNoLockAndNeverWrites) {
    KeltoFileSystem& running = Start();
    running.AddActiviy(NewItem("a", DateTime(2025, 3, 5, 9, 0, 0)));
    running.Save();
    // Taken while the first store is still running, to prove below that the reader left every byte
    // alone.
    const std::string before = engine::ReadFileBytes(StoreFile());

    KeltoFileSystem reader;
    reader.OpenReadOnly();
    EXPECT_EQ(reader.GetOneDayActivity(DateTime(2025, 3, 5)).size(), 1u);
    // Saving is refused with an error instead of being skipped, so a caller cannot take it for
    // done.
    EXPECT_THROW(reader.Save(), std::logic_error);
    EXPECT_EQ(engine::ReadFileBytes(StoreFile()), before);

    // The running store is ended before its file is removed, so it plays no part in what follows.
    scene.reset();
    fs::remove(StoreFile());
    KeltoFileSystem empty;
    // With no file the reader starts empty and, unlike a normal first start, does not create one.
    empty.OpenReadOnly();
    EXPECT_TRUE(empty.GetOneDayActivity(DateTime(2025, 3, 5)).empty());
    EXPECT_FALSE(fs::exists(StoreFile()));
}

TEST_F(KeltoFileSystemTest, AnUnloadedStoreDoesNothingAndAnswersEmpty) {
    KeltoFileSystem store;  // never started
    const ActivityPtr item = NewItem("a", DateTime(2025, 3, 5, 9, 0, 0));
    store.AddActiviy(item);
    // The missing id shows that the item was not taken in.
    EXPECT_EQ(item->LocalId, std::nullopt);
    // Nothing is loaded, so nothing may be written: an empty file here could replace a good store.
    // A read-only store throws at this point, an unloaded one stays quiet.
    store.Save();
    store.ChangeStatus(item, true);
    EXPECT_FALSE(fs::exists(StoreFile()));
    EXPECT_TRUE(store.GetOneDayActivity(DateTime(2025, 3, 5)).empty());
    EXPECT_TRUE(store.GetAllActivity(DateTime(2025, 3, 1), -1, true).empty());
    // The answer still has one flag for each of February's 28 days, so callers can index it by day
    // without asking whether the store is loaded.
    EXPECT_EQ(store.GetRRMonthData(DateTime(2025, 2, 1)), std::vector<bool>(28, false));
    // Ten seconds before the item's deadline, where a loaded store would have found it.
    EXPECT_EQ(store.GetRecentlyActivity(DateTime(2025, 3, 5, 8, 59, 50), 30), nullptr);
}

TEST_F(KeltoFileSystemTest, ASymlinkedStoreStaysALinkToTheSyncedCopy) {
    const fs::path synced = fs::path(GameInfo::TEXT_PATH()).parent_path() / "synced" / "ud.data";
    fs::create_directories(synced.parent_path());
    engine::WriteFileAtomically(synced, SealWithTestKey(R"({"StorageActivitySortList":[]})"));
    // The store path is now only a link; the data lies in another folder, as when a sync tool
    // keeps it.
    fs::create_symlink(synced, StoreFile());

    KeltoFileSystem& store = Start();
    store.AddActiviy(NewItem("synced", DateTime(2025, 3, 6, 9, 0, 0)));
    store.Save();

    // A save that replaced the path itself would leave a plain file here and the synced copy out
    // of date.
    EXPECT_TRUE(fs::is_symlink(StoreFile()));
    EXPECT_EQ(fs::read_symlink(StoreFile()), synced);
    // Read straight from the target, so the new item is shown to be in the synced copy and not
    // merely reachable through the link.
    EXPECT_NE(OpenWithTestKey(engine::ReadFileBytes(synced)).find("\"synced\""),
              std::string::npos);
    EXPECT_EQ(Start().GetOneDayActivity(DateTime(2025, 3, 6)).size(), 1u);
}

// What our writers (and the phone app's) leave: a list may be null or missing, and keys beside
// the lists are another version's, not a sign of a foreign file.
TEST_F(KeltoFileSystemTest, StoreShapesOurWritersMakeLoadWithoutABackup) {
    const std::string item = R"({"localId":"x","name":"x","deadline":"2025-03-05T09:00:00"})";
    // The third row leaves RRuleList out altogether, and its item must still load.
    const struct {
        std::string doc;
        size_t itemsOnTheDay;
    } cases[] = {
        {R"({"StorageActivitySortList":null})", 0},
        {R"({"RRuleList":[]})", 0},
        {R"({"StorageActivitySortList":[{"id":20250305,"data":{"x":)" + item + "}}]}", 1},
        {R"({"StorageActivitySortList":[],"RRuleList":[],"Version":2})", 0},
    };
    for (const auto& c : cases) {
        engine::WriteFileAtomically(StoreFile(), SealWithTestKey(c.doc), false,
                                    fs::perms::owner_read | fs::perms::owner_write);
        KeltoFileSystem& store = Start();
        EXPECT_FALSE(store.TakeBackedUpNotice()) << c.doc;
        EXPECT_EQ(store.GetOneDayActivity(DateTime(2025, 3, 5)).size(), c.itemsOnTheDay) << c.doc;
        EXPECT_TRUE(Backups().empty()) << c.doc;
        // Ends this run before the next turn writes another file under the same path.
        scene.reset();
    }
}

// The content is a function, so it is made inside the running test once the fixture is ready, not
// when the parameters are listed.
struct Unreadable {
    const char* name;
    std::function<std::string()> bytes;
};

// Joins the store fixture with a parameter, so that each kind of bad file runs the same recovery
// test in a folder of its own.
class UnreadableStoreTest : public KeltoFileSystemTest,
                            public ::testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableStoreTest, IsBackedUpOnceAndAFreshStoreStarts) {
    const std::string bad = GetParam().bytes();
    // As the app leaves its store: readable by the user only.
    engine::WriteFileAtomically(StoreFile(), bad, false,
                                fs::perms::owner_read | fs::perms::owner_write);
    // The backup's name starts with this moment in twelve-hour form: 21:30 on 5 March becomes
    // 202503050930.
    clock.Set(DateTime(2025, 3, 5, 21, 30, 0));
    std::vector<std::string> lines;
    // Catches the log lines of the start, since the recovery must leave exactly one.
    engine::Log::SetSink(
        [&](engine::Log::Level, std::string_view line) { lines.emplace_back(line); });
    KeltoFileSystem& store = Start();
    // The sink holds a reference to the local vector, so it is taken off before the first ASSERT
    // can leave the function.
    engine::Log::SetSink({});

    const auto backups = Backups();
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_TRUE(
        std::regex_match(backups[0].filename().string(),
                         std::regex("202503050930_[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}")))
        << backups[0];
    // The backup must equal the bad file byte for byte, as it is the only thing left to restore
    // from.
    EXPECT_EQ(engine::ReadFileBytes(backups[0]), bad);
    EXPECT_EQ(fs::status(backups[0]).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << "the copy is as private as the store";
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("数据加载失败:")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(", 并备份.")) << lines[0];

    EXPECT_TRUE(store.IsInit());
    EXPECT_EQ(store.LastBackup(), backups[0]);
    // The notice is handed out once: the first call takes it, the second finds none.
    EXPECT_TRUE(store.TakeBackedUpNotice());
    EXPECT_FALSE(store.TakeBackedUpNotice());
    EXPECT_EQ(Decrypted(), R"({"StorageActivitySortList":[],"RRuleList":[]})");

    // Changes after the recovery are kept, and the next start is a normal one.
    store.AddActiviy(NewItem("after", DateTime(2025, 3, 6, 9, 0, 0)));
    store.Save();
    KeltoFileSystem& next = Start();
    EXPECT_FALSE(next.TakeBackedUpNotice());
    EXPECT_EQ(next.GetOneDayActivity(DateTime(2025, 3, 6)).size(), 1u);
    // Still one backup: the fresh store reads normally and is not set aside in its turn.
    EXPECT_EQ(Backups().size(), 1u);
}

// The rows fail at different stages: no bytes at all, 37 bytes that do not fill blocks of 16, a
// wrong key, JSON cut short, the same day twice, and JSON that is not a store. The names become
// part of the test names.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableStoreTest,
    ::testing::Values(Unreadable{"Empty", [] { return std::string(); }},
                      Unreadable{"NotAMultipleOf16", [] { return std::string(37, 'z'); }},
                      Unreadable{"OtherKey",
                                 [] {
                                     // The text inside is a proper empty store, so the key is the
                                     // only thing wrong with this file.
                                     Commons::AESCryptor other(std::string_view("another key"),
                                                               std::string_view(""));
                                     return Commons::ToText(other.Encrypt(Commons::ToBytes(
                                         R"({"StorageActivitySortList":[],"RRuleList":[]})")));
                                 }},
                      Unreadable{"NotJson", [] { return SealWithTestKey("{\"Storage"); }},
                      Unreadable{"TwoEntriesForOneDay",
                                 [] {
                                     // Both entries are well formed and empty; only the repeated
                                     // id makes the file unreadable. Merging them or picking one
                                     // would be a guess about the user's data.
                                     return SealWithTestKey(
                                         R"({"StorageActivitySortList":[{"id":20250305,"data":{}},)"
                                         R"({"id":20250305,"data":{}}],"RRuleList":[]})");
                                 }},
                      // JSON, but neither list of a store: another program's file, not ours.
                      Unreadable{"EmptyObject", [] { return SealWithTestKey("{}"); }},
                      Unreadable{"OnlyUnknownKeys",
                                 [] { return SealWithTestKey(R"({"items":[{"name":"x"}]})"); }},
                      Unreadable{"ListsUnderOtherCase",
                                 [] {
                                     // Key names are matched with their case, so these two count
                                     // as unknown keys.
                                     return SealWithTestKey(
                                         R"({"storageActivitySortList":[],"rruleList":[]})");
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace KeltoProject::Controllers
