/*
 * Exercises the commands that change single schedule items (done, undo and delete) on a data
 * folder filled through the tool's own add command. SetUp keeps the id that each add prints, and
 * the tests compare agenda output, the decrypted store and its raw bytes before and after a
 * command. Clock and time zone are replaced for the life of each test, because "today" and the
 * matching of done marks depend on them. Commands that are refused have to leave the store's bytes
 * alone, and those that write also need the folder's lock.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/base/Clock.h"
#include "engine/base/Files.h"
#include "src/schedule/DataDirectoryLock.h"
#include "tests/src/datatool/DataToolFixture.h"

namespace KeltoProject::DataTool {
namespace {

namespace fs = std::filesystem;

// Splits at line breaks without keeping them. A final newline gives no extra empty entry, and
// empty text gives an empty list.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A data folder holding four items the terminal added, one of each repeat kind, on a Monday
// morning (2025-03-10 08:00).
class ScheduleItemTest : public DataToolFixture {
  protected:
    // The base fixture goes first, as the adds run the tool with what it prepares. The four items
    // cover no repeat, weekly, daily and monthly; the monthly one falls on the 31st so that short
    // months have no occurrence.
    void SetUp() override {
        DataToolFixture::SetUp();
        report = Add({"交报告", "--at", "2025-03-05T09:30"});
        weekly = Add({"周会", "--at", "2025-03-03T10:00", "--repeat", "2"});
        daily = Add({"晨跑", "--at", "2025-03-01T06:30", "--repeat", "1"});
        monthly = Add({"房租", "--at", "2025-01-31T20:00", "--repeat", "3"});
    }

    // Hides the base's two-argument Tool and supplies the data folder. The qualified call is
    // needed because the name alone would find only this version.
    Result Tool(std::vector<std::string> words) { return DataToolFixture::Tool(data, words); }
    // Runs add and returns the first line of its output, which is the new item's id. It uses
    // EXPECT because gtest's ASSERT macros can't be used in a function that returns a value.
    std::string Add(std::vector<std::string> words) {
        words.insert(words.begin(), "add");
        const Result r = Tool(words);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out.substr(0, r.out.find('\n'));
    }
    // The window is March 2025, so the monthly item's January date lies outside it and has to be
    // asked for separately.
    std::string Agenda() {
        const Result r = Tool({"agenda", "--from", "2025-03-01", "--days", "31"});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }
    // The decrypted text, for looking into the content. StoreBytes gives the sealed file as it
    // lies on disk, for proving that nothing was written.
    std::string Store() { return ReadSealed(data / "t" / "ud.data"); }
    std::string StoreBytes() { return engine::ReadFileBytes(data / "t" / "ud.data"); }
    // Ids exist only once SetUp has run, so the case tables use these short names. A name it
    // doesn't know comes back unchanged, which lets "nope" reach the tool as a wrong id.
    std::string Id(const std::string& name) {
        if (name == "report") return report;
        if (name == "weekly") return weekly;
        if (name == "daily") return daily;
        if (name == "monthly") return monthly;
        return name;
    }
    // The words of a case with the item's name replaced by its id.
    std::vector<std::string> Words(std::vector<std::string> words) {
        // Only the word right after the command is an item. The size check lets a bare "done"
        // through, which is itself a case.
        if (words.size() > 1) words[1] = Id(words[1]);
        return words;
    }

    kelto::testing::ScopedTimeZone zone;
    // "Today" for commands without --at. At 08:00 the daily 06:30 item is already past and the
    // weekly 10:00 one still ahead, so both sides of the present are covered.
    engine::VirtualClock clock{engine::DateTime(2025, 3, 10, 8, 0, 0)};
    // Declared after clock because it refers to it: members are destroyed in reverse order, so the
    // replacement ends before the clock goes away.
    engine::ScopedClock useClock{clock};
    const fs::path data = dir.Path() / "data";
    std::string report, weekly, daily, monthly;
};

TEST_F(ScheduleItemTest, DoneMarksExactlyOneOccurrenceAndUndoRestoresIt) {
    struct Case {
        std::vector<std::string> args;  // after "done" / "undo"
        std::string line;               // the one agenda line that turns done
    };
    const std::vector<Case> cases = {
        {{"report"}, "2025-03-05\t09:30\t交报告\t0\tdone"},
        {{"report", "--at", "2025-03-05T09:30"}, "2025-03-05\t09:30\t交报告\t0\tdone"},
        // A repeating item without --at: today's occurrence, as on today's card.
        {{"weekly"}, "2025-03-10\t10:00\t周会\t2\tdone"},
        {{"daily"}, "2025-03-10\t06:30\t晨跑\t1\tdone"},
        {{"weekly", "--at", "2025-03-17T10:00"}, "2025-03-17\t10:00\t周会\t2\tdone"},
        {{"weekly", "--at", "2025-03-03T10:00"}, "2025-03-03\t10:00\t周会\t2\tdone"},
        {{"monthly", "--at", "2025-03-31T20:00"}, "2025-03-31\t20:00\t房租\t3\tdone"},
    };
    // Taken once and used for each case, since undo must bring back exactly this state. It has 38
    // lines: 1 for the report, 5 Mondays, 31 daily ones and 1 for the rent on 31 March.
    const std::vector<std::string> before = Lines(Agenda());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto done = c.args;
        done.insert(done.begin(), "done");
        const Result marked = Tool(Words(done));
        ASSERT_EQ(marked.status, 0) << marked.err;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It tells "done" from "already done".
        EXPECT_EQ(marked.out.rfind("done\t", 0), 0u) << marked.out;

        const std::vector<std::string> after = Lines(Agenda());
        ASSERT_EQ(after.size(), before.size());
        // Counts the lines that differ and checks each against the expected one. Together with the
        // equal line count this shows that one occurrence changed and its neighbours in the series
        // did not.
        int changed = 0;
        for (size_t i = 0; i < after.size(); ++i) {
            if (after[i] == before[i]) continue;
            ++changed;
            EXPECT_EQ(after[i], c.line);
        }
        EXPECT_EQ(changed, 1);

        // A second mark changes nothing and says so.
        const std::string stored = StoreBytes();
        // Repeating the mark succeeds with another word in front. Comparing the raw bytes shows
        // that the store keeps exactly the same content.
        const Result again = Tool(Words(done));
        EXPECT_EQ(again.status, 0);
        EXPECT_EQ(again.out.rfind("already done\t", 0), 0u) << again.out;
        EXPECT_EQ(StoreBytes(), stored);

        auto undo = c.args;
        undo.insert(undo.begin(), "undo");
        const Result restored = Tool(Words(undo));
        ASSERT_EQ(restored.status, 0) << restored.err;
        EXPECT_EQ(restored.out.rfind("open\t", 0), 0u) << restored.out;
        EXPECT_EQ(Lines(Agenda()), before);
        EXPECT_EQ(Tool(Words(undo)).out.rfind("already open\t", 0), 0u);
    }
    // Nothing of the marks is left behind in the file: all four lists are empty again.
    const std::string store = Store();
    // Counts the empty mark lists, one for each of the four items. A mark that undo failed to
    // remove would leave its list non-empty and the count below 4.
    int empty = 0;
    for (auto at = store.find(R"("FinishList":[])"); at != std::string::npos;
         at = store.find(R"("FinishList":[])", at + 1)) {
        ++empty;
    }
    EXPECT_EQ(empty, 4) << store;
}

TEST_F(ScheduleItemTest, DoneStaysAfterAnUndoOfAnotherOccurrence) {
    // Two marks on one series, of which the earlier is taken back. Clearing the list or dropping
    // the newest mark would fail one of the two checks below.
    ASSERT_EQ(Tool({"done", weekly, "--at", "2025-03-17T10:00"}).status, 0);
    ASSERT_EQ(Tool({"done", weekly, "--at", "2025-03-24T10:00"}).status, 0);
    ASSERT_EQ(Tool({"undo", weekly, "--at", "2025-03-17T10:00"}).status, 0);
    const std::string agenda = Agenda();
    EXPECT_NE(agenda.find("2025-03-17\t10:00\t周会\t2\topen"), std::string::npos) << agenda;
    EXPECT_NE(agenda.find("2025-03-24\t10:00\t周会\t2\tdone"), std::string::npos) << agenda;
}

// Marked in Shanghai, then the machine's zone changes: every item keeps its wall-clock time and
// every mark stays with the occurrence it was made for, on each side of a day's edge.
TEST_F(ScheduleItemTest, TimesAndDoneMarksSurviveAZoneChange) {
    for (const auto& words :
         std::vector<std::vector<std::string>>{{"done", report},
                                               {"done", daily, "--at", "2025-03-05T06:30"},
                                               {"done", weekly, "--at", "2025-03-03T10:00"},
                                               {"done", monthly, "--at", "2025-01-31T20:00"}}) {
        ASSERT_EQ(Tool(words).status, 0) << words[1];
    }
    const std::string marked = Agenda();
    ASSERT_NE(marked.find("2025-03-05\t06:30\t晨跑\t1\tdone"), std::string::npos) << marked;
    // The monthly mark belongs to 31 January, outside the window of Agenda(), so that day gets its
    // own listing to compare.
    const Result january = Tool({"agenda", "--from", "2025-01-31", "--days", "1"});
    ASSERT_NE(january.out.find("20:00\t房租\t3\tdone"), std::string::npos) << january.out;

    // Zones on both sides of Shanghai. The daily mark for 06:30 on 5 March is the instant 17:30 on
    // 4 March in New York, so matching by the bare instant would put it on the wrong day.
    for (const char* zone : {"Asia/Tokyo", "Europe/Berlin", "America/New_York", "Pacific/Auckland",
                             "America/Los_Angeles"}) {
        // Lives for one round, so each zone is tried from the same starting point.
        kelto::testing::ScopedTimeZone moved(zone);
        EXPECT_EQ(Agenda(), marked) << zone;
        EXPECT_EQ(Tool({"agenda", "--from", "2025-01-31", "--days", "1"}).out, january.out) << zone;
    }
}

TEST_F(ScheduleItemTest, MarksFromAnotherZoneAreTakenBackAndMadeAgain) {
    ASSERT_EQ(Tool({"done", report}).status, 0);
    ASSERT_EQ(Tool({"done", daily, "--at", "2025-03-05T06:30"}).status, 0);
    {
        // Inside this block the machine is in New York: it takes back two marks made in Shanghai
        // and makes a new one. The checks after the block read the result in Shanghai again.
        kelto::testing::ScopedTimeZone moved("America/New_York");
        const Result undone = Tool({"undo", report});
        ASSERT_EQ(undone.status, 0) << undone.err;
        EXPECT_EQ(undone.out, "open\t2025-03-05T09:30\t交报告\n");
        EXPECT_EQ(Tool({"undo", daily, "--at", "2025-03-05T06:30"}).out,
                  "open\t2025-03-05T06:30\t晨跑\n");
        EXPECT_EQ(Tool({"done", daily, "--at", "2025-03-06T06:30"}).out,
                  "done\t2025-03-06T06:30\t晨跑\n");
    }
    const std::string agenda = Agenda();
    EXPECT_NE(agenda.find("2025-03-05\t09:30\t交报告\t0\topen"), std::string::npos) << agenda;
    EXPECT_NE(agenda.find("2025-03-05\t06:30\t晨跑\t1\topen"), std::string::npos) << agenda;
    EXPECT_NE(agenda.find("2025-03-06\t06:30\t晨跑\t1\tdone"), std::string::npos) << agenda;
    EXPECT_NE(agenda.find("2025-03-07\t06:30\t晨跑\t1\topen"), std::string::npos) << agenda;
    // The mark made in New York is recognised as this very occurrence, not added a second time.
    EXPECT_EQ(Tool({"done", daily, "--at", "2025-03-06T06:30"}).out,
              "already done\t2025-03-06T06:30\t晨跑\n");
}

TEST_F(ScheduleItemTest, WrongIdsDatesAndOccurrencesAreRefusedAndChangeNothing) {
    struct Case {
        std::vector<std::string> words;
        int status;
        std::string message;
    };
    const std::string noId = "no schedule item has the id \"nope\"";
    // Status 1 is for a well-formed request that doesn't fit the schedule, 2 for a command line
    // that can't be accepted. The messages are fragments that must occur in the error text, so the
    // advice about the item's real dates is checked too.
    const std::vector<Case> cases = {
        {{"done", "nope"}, 1, noId},
        {{"undo", "nope"}, 1, noId},
        {{"delete", "nope"}, 1, noId},
        {{"done", "weekly", "--at", "2025-03-12T10:00"},
         1,
         "\"周会\" repeats weekly on Mondays at 10:00 from 2025-03-03 and has no occurrence on "
         "2025-03-12"},
        // The Monday before its first date.
        {{"done", "weekly", "--at", "2025-02-24T10:00"}, 1, "has no occurrence on 2025-02-24"},
        {{"undo", "weekly", "--at", "2025-03-10T09:00"},
         1,
         "\"周会\" is due at 10:00 on 2025-03-10, not at 09:00"},
        // First due on the 31st: April has no occurrence.
        {{"done", "monthly", "--at", "2025-04-30T20:00"},
         1,
         "repeats monthly on day 31 at 20:00 from 2025-01-31 and has no occurrence on 2025-04-30"},
        {{"done", "monthly"},
         1,
         "has no occurrence on 2025-03-10 (today); pick one with --at yyyy-MM-ddTHH:mm"},
        {{"done", "report", "--at", "2025-03-06T09:30"},
         1,
         "\"交报告\" is a one-time item due 2025-03-05T09:30, not 2025-03-06T09:30"},
        {{"done", "report", "--at", "2025-02-29T09:30"}, 2, "--at takes yyyy-MM-ddTHH:mm"},
        {{"done", "report", "--at", "2025-03-05"}, 2, "--at takes yyyy-MM-ddTHH:mm"},
        {{"undo", "report", "--at", "2025-+3-05T09:30"}, 2, "--at takes yyyy-MM-ddTHH:mm"},
        {{"done", "report", "--at", "2025-03-05T09:60"}, 2, "--at takes yyyy-MM-ddTHH:mm"},
        {{"done"}, 2, "missing arguments"},
        {{"done", "report", "weekly"}, 2, "too many arguments"},
        {{"delete", "report", "--at", "2025-03-05T09:30"}, 2, "unknown option --at"},
    };
    // Compared once after the loop, so no case, not even a late one, may have rewritten the store.
    const std::string stored = StoreBytes();
    for (const auto& c : cases) {
        const Result r = Tool(Words(c.words));
        EXPECT_EQ(r.status, c.status) << c.message << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(StoreBytes(), stored);
}

TEST_F(ScheduleItemTest, DeleteRemovesTheItemAndItsCalendarEvent) {
    // Two items made with the calendar permission, so both have events in calendar.ics.
    engine::WriteFileAtomically(data / "host.json", R"({"calendarPermission":true})", false);
    // These two are added after the permission was written, the four from SetUp before it. That is
    // why the report item further down has no event.
    const std::string yoga = Add({"瑜伽", "--at", "2025-03-04T19:00", "--repeat", "2"});
    const std::string dentist = Add({"看牙", "--at", "2025-03-12T15:15"});
    // Finds the item by its id and reads the next EventId after it, so it counts on the store
    // writing localId ahead of EventId. The 11 is the length of the key with its quotes, colon and
    // opening quote.
    const auto eventOf = [&](const std::string& id) {
        const std::string store = Store();
        const auto at = store.find("\"localId\":\"" + id + "\"");
        const auto key = store.find("\"EventId\":\"", at) + 11;
        return store.substr(key, store.find('"', key) - key);
    };
    const std::string yogaEvent = eventOf(yoga), dentistEvent = eventOf(dentist);
    // Makes sure the permission took effect; otherwise the later searches for a missing event
    // would pass without proving anything.
    ASSERT_NE(yogaEvent, "-1");
    ASSERT_NE(engine::ReadFileBytes(data / "calendar.ics").find("UID:" + yogaEvent),
              std::string::npos);

    const Result r = Tool({"delete", yoga});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "deleted\t瑜伽\n");
    // Every occurrence goes with the repeating item.
    EXPECT_EQ(Agenda().find("瑜伽"), std::string::npos);
    EXPECT_EQ(Store().find(yoga), std::string::npos);
    const std::string calendar = engine::ReadFileBytes(data / "calendar.ics");
    EXPECT_EQ(calendar.find("UID:" + yogaEvent), std::string::npos) << calendar;
    EXPECT_EQ(calendar.find("瑜伽"), std::string::npos);
    // The other event has to survive: deleting takes out one event and does not empty the
    // calendar.
    EXPECT_NE(calendar.find("UID:" + dentistEvent), std::string::npos);

    // An item made without the permission has no event ("-1"); deleting it leaves the
    // calendar as it was.
    ASSERT_EQ(eventOf(report), "-1");
    ASSERT_EQ(Tool({"delete", report}).status, 0);
    EXPECT_EQ(Agenda().find("交报告"), std::string::npos);
    EXPECT_EQ(engine::ReadFileBytes(data / "calendar.ics"), calendar);
    // The last item of its day: the day's entry goes too.
    EXPECT_EQ(Store().find(R"("id":20250305)"), std::string::npos) << Store();
    // The id is gone with the item, so a second delete is refused like an unknown one.
    EXPECT_EQ(Tool({"delete", report}).status, 1);
}

TEST_F(ScheduleItemTest, DeleteSaysSoWhenTheCalendarCannotBeChanged) {
    engine::WriteFileAtomically(data / "host.json", R"({"calendarPermission":true})", false);
    // Added while the calendar still works, so the item really has an event to remove. Only then
    // is the file swapped for a folder.
    const std::string yoga = Add({"瑜伽", "--at", "2025-03-04T19:00", "--repeat", "2"});
    // A calendar that cannot be read: a folder where the file should be.
    fs::remove(data / "calendar.ics");
    fs::create_directory(data / "calendar.ics");
    const Result r = Tool({"delete", yoga});
    // Status 1 doesn't mean that nothing happened here: the item is gone from the schedule and
    // only its calendar event could not be removed. The message has to say both.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the item is deleted, but its calendar event"), std::string::npos)
        << r.err;
    EXPECT_EQ(Agenda().find("瑜伽"), std::string::npos);
}

TEST_F(ScheduleItemTest, WritingCommandsRefuseWhileTheAppHoldsTheFolder) {
    const std::string stored = StoreBytes();
    // Held to the end of the test, so the agenda call at the bottom also runs while the folder is
    // locked.
    Controllers::DataDirectoryLock app(data);
    // The words name existing items, and an occurrence that really exists, so the lock is what
    // stands in the way.
    for (const auto& words : std::vector<std::vector<std::string>>{
             {"done", report}, {"undo", weekly, "--at", "2025-03-10T10:00"}, {"delete", daily}}) {
        const Result r = Tool(words);
        EXPECT_EQ(r.status, 1) << words[0];
        EXPECT_NE(r.err.find("the app kelto is running on " + data.string()), std::string::npos)
            << r.err;
    }
    EXPECT_EQ(StoreBytes(), stored);
    // Reading goes on beside the app.
    EXPECT_NE(Agenda().find("晨跑"), std::string::npos);
}

TEST_F(ScheduleItemTest, AgendaListsTheIdsThatTheCommandsTake) {
    const Result r = Tool({"agenda", "--from", "2025-03-10", "--days", "1", "--ids"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The id is a sixth column, added only on request. Lines are ordered by time: the daily item
    // comes first although the weekly one was added before it.
    EXPECT_EQ(r.out, "2025-03-10\t06:30\t晨跑\t1\topen\t" + daily + "\n" +
                         "2025-03-10\t10:00\t周会\t2\topen\t" + weekly + "\n");
}

}  // namespace
}  // namespace KeltoProject::DataTool
