/*
 * Runs the command-line tool that edits a schedule and checks the exit status, the printed text
 * and the files left behind. A test seeds a data folder with a sealed store or with earlier
 * commands, calls Tool on it, then looks at the result through the agenda command, by unsealing
 * the store, or by comparing raw bytes where the store must stay untouched. The tests expect
 * status 0 for success, including an import that skips events, 1 when the folder, the disk or the
 * input file stops the work, and 2 for a wrong command line. Folder locks and a file size limit
 * taken inside the test process create the contention and the full disk that the tool has to cope
 * with.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/base/Files.h"
#include "src/datatool/IcsSchedule.h"
#include "src/schedule/DataDirectoryLock.h"
#include "tests/crash/FileSizeLimit.h"
#include "tests/src/datatool/DataToolFixture.h"

namespace KeltoProject::DataTool {
namespace {

namespace fs = std::filesystem;

// Two data folders (the one the user has and an empty one to import into) sharing settings.
class ScheduleWriteTest : public DataToolFixture {
  protected:
    // The permission is read from the data folder, not from the shared settings, so granting it to
    // one folder leaves the other without it. It can be granted midway through a test, between two
    // commands.
    void GrantCalendar(const fs::path& data) {
        engine::WriteFileAtomically(data / "host.json", R"({"calendarPermission":true})", false);
    }
    // Takes readable JSON and seals it at the path the tool uses for its store. Tests that need to
    // prove nothing was rewritten read the same path raw instead of through ReadStore.
    void WriteStore(const fs::path& data, const std::string& plain) {
        WriteSealed(data / "t" / "ud.data", plain);
    }
    std::string ReadStore(const fs::path& data) { return ReadSealed(data / "t" / "ud.data"); }
    // The 62 days run from 1 March to 1 May 2025, enough for several weekly and monthly repeats to
    // show. The output carries date, time, title, repeat code and state but no ids, so agendas of
    // two folders can be compared as plain strings. EXPECT is used because ASSERT cannot return
    // from a function that has a result.
    std::string Agenda(const fs::path& data) {
        const Result r = Tool(data, {"agenda", "--from", "2025-03-01", "--days", "62"});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }

    // Fixes the local zone for the whole test, as the expected wall-clock times and
    // TZID=Asia/Shanghai depend on it.
    kelto::testing::ScopedTimeZone zone;
    // Both paths hang off the fixture's temporary directory, so files a test puts beside them,
    // such as an exported calendar, lie outside either data folder.
    const fs::path mine = dir.Path() / "mine";
    const fs::path empty = dir.Path() / "empty";
};

// Follows one schedule through store, calendar file and second store. The items cover a single
// event and daily, weekly and monthly repeats (codes 0 to 3), and three reminder settings, so a
// field lost on either leg shows up as a difference. The seeded item's finish time 1741138200 is
// 01:30 UTC on 5 March 2025, which is 09:30 in Shanghai, the same moment as its deadline; that
// match is what makes it done.
TEST_F(ScheduleWriteTest, AddedItemsSurviveExportAndImportIntoAnEmptyFolder) {
    // A finished one-time item the app left behind, next to what the terminal adds.
    WriteStore(mine,
               R"({"StorageActivitySortList":[{"id":20250305,"data":{"a":{"localId":"a",)"
               R"("name":"交报告","deadline":"2025-03-05T09:30:00","rrule":0,"advanceTime":-2,)"
               R"("FinishList":[1741138200]}}}],"RRuleList":[]})");
    // Two of the commands leave out --advance on purpose: they are the source of the reminder
    // value 0 looked for after the import.
    for (const auto& words : std::vector<std::vector<std::string>>{
             {"add", "周会", "--at", "2025-03-03T10:00", "--repeat", "2"},
             {"add", "晨跑", "--at", "2025-03-10T06:30", "--repeat", "1", "--advance", "-2"},
             {"add", "房租", "--at", "2025-03-31T20:00", "--repeat", "3", "--advance", "30"},
             {"add", "看牙", "--at", "2025-04-02T15:15"}}) {
        const Result r = Tool(mine, words);
        ASSERT_EQ(r.status, 0) << r.err;
        // The id is 36 characters long, so nothing else may be printed with it; scripts can take
        // the output as the id.
        EXPECT_EQ(r.out.size(), 37u) << r.out;  // the new id and a line break
    }
    // Taken before the export and kept as the reference for both imports. The two checks below
    // make sure it really holds a done and an open item, since two equally empty agendas would
    // also compare equal.
    const std::string before = Agenda(mine);
    ASSERT_NE(before.find("2025-03-05\t09:30\t交报告\t0\tdone"), std::string::npos) << before;
    ASSERT_NE(before.find("2025-03-31\t20:00\t房租\t3\topen"), std::string::npos) << before;

    const fs::path ics = dir.Path() / "schedule.ics";
    const Result exported = Tool(mine, {"export-ics", ics.string()});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string text = engine::ReadFileBytes(ics);
    // The weekday is derived from the start: 3 March 2025 is a Monday, hence BYDAY=MO.
    EXPECT_NE(text.find("RRULE:FREQ=WEEKLY;BYDAY=MO"), std::string::npos) << text;
    EXPECT_NE(text.find("RRULE:FREQ=DAILY"), std::string::npos);
    EXPECT_NE(text.find("RRULE:FREQ=MONTHLY"), std::string::npos);
    EXPECT_NE(text.find("DTSTART;TZID=Asia/Shanghai:20250331T200000"), std::string::npos);
    // The advance is counted in minutes before the deadline, so --advance 30 on the rent item
    // becomes a trigger of minus 30 minutes.
    EXPECT_NE(text.find("TRIGGER:-PT30M"), std::string::npos);
    // The done state travels in a property of its own, written as the local time of the finished
    // occurrence. Without it the import below would show the item as open.
    EXPECT_NE(text.find("X-KELTO-DONE;TZID=Asia/Shanghai:20250305T093000"), std::string::npos);

    const Result imported = Tool(empty, {"import-ics", ics.string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out.find("skipped"), std::string::npos) << imported.out;
    EXPECT_EQ(Agenda(empty), before);
    // The reminders travel too: none, at the deadline, half an hour early.
    const std::string store = ReadStore(empty);
    EXPECT_NE(store.find(R"("name":"晨跑")"), std::string::npos);
    EXPECT_NE(store.find(R"("advanceTime":30)"), std::string::npos) << store;
    EXPECT_NE(store.find(R"("advanceTime":-2)"), std::string::npos);
    EXPECT_NE(store.find(R"("advanceTime":0)"), std::string::npos);

    // A second import of the same file adds nothing and says why.
    const Result again = Tool(empty, {"import-ics", ics.string()});
    // Duplicates are not an error: the command still succeeds, and the printed lines are the only
    // sign that nothing was added.
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out.find("added"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("skipped\t房租\t2025-03-31 20:00:00\talready in the schedule"),
              std::string::npos)
        << again.out;
    EXPECT_EQ(Agenda(empty), before);
}

// Marked in Shanghai, exported and imported in New York: the file names the occurrences that
// were done, at their own wall-clock times, and the imported schedule shows them done.
TEST_F(ScheduleWriteTest, ExportAfterAZoneChangeNamesTheDoneOccurrences) {
    // Returns the printed id without its line break, so it can be handed to the done command. A
    // failed add is reported by EXPECT, because ASSERT does not compile in a lambda that returns a
    // value.
    const auto add = [&](std::vector<std::string> words) {
        const Result r = Tool(mine, words);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out.substr(0, r.out.find('\n'));
    };
    // In New York, five hours behind UTC on this date, 09:30 on 5 March in Shanghai is 20:30 on 4
    // March. An export that merely converted the finish moment would therefore name the wrong day
    // and time.
    const std::string report = add({"add", "交报告", "--at", "2025-03-05T09:30"});
    const std::string daily = add({"add", "晨跑", "--at", "2025-03-03T06:30", "--repeat", "1"});
    // A one-time item is marked by its id alone, while the daily one also needs --at to say which
    // day was done. The day chosen is the second, so a mark that slipped to the first occurrence
    // would be noticed.
    ASSERT_EQ(Tool(mine, {"done", report}).status, 0);
    ASSERT_EQ(Tool(mine, {"done", daily, "--at", "2025-03-04T06:30"}).status, 0);

    // From here on the export, the import and both agendas run in the new zone; only the adding
    // and marking above happened in Shanghai.
    kelto::testing::ScopedTimeZone moved("America/New_York");
    const fs::path ics = dir.Path() / "schedule.ics";
    ASSERT_EQ(Tool(mine, {"export-ics", ics.string()}).status, 0);
    const std::string text = engine::ReadFileBytes(ics);
    EXPECT_NE(text.find("X-KELTO-DONE;TZID=America/New_York:20250305T093000"), std::string::npos)
        << text;
    EXPECT_NE(text.find("X-KELTO-DONE;TZID=America/New_York:20250304T063000"), std::string::npos)
        << text;
    ASSERT_EQ(Tool(empty, {"import-ics", ics.string()}).status, 0);
    const std::string agenda = Agenda(empty);
    // Both folders are read in the same zone, so the comparison covers the items and their states
    // and not a zone difference.
    EXPECT_EQ(agenda, Agenda(mine));
    EXPECT_NE(agenda.find("2025-03-04\t06:30\t晨跑\t1\tdone"), std::string::npos) << agenda;
    EXPECT_NE(agenda.find("2025-03-05\t09:30\t交报告\t0\tdone"), std::string::npos) << agenda;
}

TEST_F(ScheduleWriteTest, AddMirrorsIntoTheCalendarFileOnlyWithThePermission) {
    const Result without = Tool(mine, {"add", "开会", "--at", "2025-03-05T14:00"});
    ASSERT_EQ(without.status, 0) << without.err;
    // An EventId of -1 is what the store holds for an item that has no calendar event.
    EXPECT_NE(ReadStore(mine).find(R"("EventId":"-1")"), std::string::npos);
    EXPECT_FALSE(fs::exists(mine / "calendar.ics"));

    GrantCalendar(mine);
    const Result with = Tool(mine, {"add", "周报", "--at", "2025-03-07T17:00", "--repeat", "2"});
    ASSERT_EQ(with.status, 0) << with.err;
    // The first item was added before the permission, so the calendar file starts with this second
    // command, and the first UID found below belongs to its event.
    const std::string calendar = engine::ReadFileBytes(mine / "calendar.ics");
    EXPECT_NE(calendar.find("SUMMARY:周报"), std::string::npos) << calendar;
    EXPECT_NE(calendar.find("RRULE:FREQ=WEEKLY;BYDAY=FR"), std::string::npos);
    // The stored item names the calendar's event, so deleting it later finds it.
    const auto uid = calendar.find("UID:");
    ASSERT_NE(uid, std::string::npos);
    // Cuts out what lies between the four characters of "UID:" and the end of the line. With the
    // label at 10 and the line break at 17, the length is 17 - 10 - 4 = 3. Stopping at either \r
    // or \n keeps the carriage return out of the id.
    const std::string eventId =
        calendar.substr(uid + 4, calendar.find_first_of("\r\n", uid) - uid - 4);
    EXPECT_NE(ReadStore(mine).find("\"EventId\":\"" + eventId + "\""), std::string::npos);
}

// A full disk: the store file is too big to be written again, the calendar file is not. The
// events made for the items come out of the calendar again, so none names an item that is not
// stored.
TEST_F(ScheduleWriteTest, AFailedSaveLeavesNoEventInTheCalendar) {
    // Two events, so that undoing the import has to take back more than the last one made.
    const fs::path ics = dir.Path() / "two.ics";
    engine::WriteFileAtomically(ics,
                                "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:x\r\n"
                                "DTSTART:20250305T100000\r\nSUMMARY:一\r\nEND:VEVENT\r\n"
                                "BEGIN:VEVENT\r\nUID:y\r\n"
                                "DTSTART:20250306T100000\r\nSUMMARY:二\r\nEND:VEVENT\r\n"
                                "END:VCALENDAR\r\n",
                                false);
    std::string longName;
    // The character takes three bytes in UTF-8, so the name alone is 6000 bytes, well past the
    // limit of 4096 set below.
    for (int i = 0; i < 2000; ++i) longName += "长";
    WriteStore(mine, R"({"StorageActivitySortList":[{"id":20250305,"data":{"a":{"localId":"a",)"
                     R"("name":")" +
                         longName +
                         R"(","deadline":"2025-03-05T09:30:00","rrule":0}}}],)"
                         R"("RRuleList":[]})");
    GrantCalendar(mine);
    const std::string stored = engine::ReadFileBytes(mine / "t" / "ud.data");
    // Guards the setup: if the sealed store fitted under the limit, the save could succeed and the
    // test would prove nothing about a failed one.
    ASSERT_GT(stored.size(), 4096u);
    for (const auto& words : std::vector<std::vector<std::string>>{
             {"add", "开会", "--at", "2025-03-05T14:00"}, {"import-ics", ics.string()}}) {
        // Declared outside the inner block so the result outlives the limit, which covers only the
        // tool's run and is gone before the checks.
        Result r;
        {
            Crash::FileSizeLimit full(4096);
            r = Tool(mine, words);
        }
        EXPECT_EQ(r.status, 1) << words[0] << ": " << r.out;
        // Compares the sealed bytes, so a half-written file or even a rewrite with equal content
        // would fail. The next round of the loop also relies on the store being unchanged.
        EXPECT_EQ(engine::ReadFileBytes(mine / "t" / "ud.data"), stored) << words[0];
        // No calendar file and a calendar file without events are both accepted; what counts is
        // that no event remains.
        const std::string calendar =
            fs::exists(mine / "calendar.ics") ? engine::ReadFileBytes(mine / "calendar.ics") : "";
        EXPECT_EQ(calendar.find("BEGIN:VEVENT"), std::string::npos) << words[0] << "\n" << calendar;
    }
}

TEST_F(ScheduleWriteTest, WritingCommandsRefuseWhileTheAppHoldsTheFolder) {
    WriteStore(mine, R"({"StorageActivitySortList":[],"RRuleList":[]})");
    const std::string stored = engine::ReadFileBytes(mine / "t" / "ud.data");
    const fs::path ics = dir.Path() / "one.ics";
    engine::WriteFileAtomically(ics,
                                "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:x\r\n"
                                "DTSTART:20250305T100000\r\nSUMMARY:一\r\nEND:VEVENT\r\n"
                                "END:VCALENDAR\r\n",
                                false);
    // Without a holder argument the lock counts as the app's. It stays held to the end of the
    // test, so the export at the bottom also runs against a locked folder.
    Controllers::DataDirectoryLock app(mine);
    for (const auto& words : std::vector<std::vector<std::string>>{
             {"add", "开会", "--at", "2025-03-05T14:00"}, {"import-ics", ics.string()}}) {
        const Result r = Tool(mine, words);
        EXPECT_EQ(r.status, 1);
        // The message has to name the folder as well as the program, which tells a user with
        // several data folders which one is busy.
        EXPECT_NE(r.err.find("the app kelto is running on " + mine.string()), std::string::npos)
            << r.err;
    }
    EXPECT_EQ(engine::ReadFileBytes(mine / "t" / "ud.data"), stored);
    // Reading goes on beside the app.
    EXPECT_EQ(Tool(mine, {"export-ics", (dir.Path() / "out.ics").string()}).status, 0);
}

// Tools take turns on the folder: twenty adds started at once all land.
TEST_F(ScheduleWriteTest, ToolsStartedTogetherWaitForEachOther) {
    WriteStore(mine, R"({"StorageActivitySortList":[],"RRuleList":[]})");
    // The loop number serves as title suffix and as minute, so the items run from 10:10 to 10:29
    // and cannot collide. Each add runs in the background with its own error file, and a failing
    // one appends a line to "failed". That file is needed because a plain wait returns 0 whatever
    // the background jobs returned.
    const std::string line = "for i in $(seq 10 29); do ('" + std::string(KELTO_DATA) +
                             "' add --settings '" + settings.string() + "' --data-dir '" +
                             mine.string() + "' \"会$i\" --at 2025-03-05T10:$i >/dev/null 2>" +
                             (dir.Path() / "err").string() + "$i || echo x >>" +
                             (dir.Path() / "failed").string() + ") & done; wait";
    // A status of 0 only proves that the shell ran to its end; whether the adds worked is decided
    // by the next check.
    ASSERT_EQ(std::system(line.c_str()), 0);
    EXPECT_FALSE(fs::exists(dir.Path() / "failed")) << engine::ReadFileBytes(dir.Path() / "err10");
    std::string expected;
    // The agenda is ordered by time, so the expected text can be built by counting up, no matter
    // in which order the adds got their turn.
    for (int i = 10; i < 30; ++i) {
        expected +=
            "2025-03-05\t10:" + std::to_string(i) + "\t会" + std::to_string(i) + "\t0\topen\n";
    }
    EXPECT_EQ(Agenda(mine), expected);
}

// A tool that keeps the folder is waited for a few seconds, then named.
TEST_F(ScheduleWriteTest, AToolHoldingTheFolderTooLongIsNamed) {
    // The Tool holder is what separates this from the app's lock: an app is refused as running,
    // another tool is reported by program name and process.
    Controllers::DataDirectoryLock other(mine, Controllers::DataDirectoryLock::Holder::Tool);
    const Result r = Tool(mine, {"add", "开会", "--at", "2025-03-05T14:00"});
    EXPECT_EQ(r.status, 1);
    // The test process itself took the lock, so its own process number is the one to be named.
    EXPECT_NE(r.err.find("in use by kelto-data (process " + std::to_string(getpid()) + ")"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(mine / "t" / "ud.data"));
}

// The cases are, in order: no time, no title, an empty title, a space in place of the T, 29
// February in a year without one, hour 24, a repeat code past 3, and an advance that is not a
// number.
TEST_F(ScheduleWriteTest, AddRejectsAWrongCommandLine) {
    for (const auto& words : std::vector<std::vector<std::string>>{
             {"add", "开会"},
             {"add", "--at", "2025-03-05T14:00"},
             {"add", "", "--at", "2025-03-05T14:00"},
             {"add", "开会", "--at", "2025-03-05 14:00"},
             {"add", "开会", "--at", "2025-02-29T14:00"},
             {"add", "开会", "--at", "2025-03-05T24:00"},
             {"add", "开会", "--at", "2025-03-05T14:00", "--repeat", "4"},
             {"add", "开会", "--at", "2025-03-05T14:00", "--advance", "soon"}}) {
        EXPECT_EQ(Tool(mine, words).status, 2) << words.back();
    }
    // The command line is judged before anything is stored, so after all these attempts the folder
    // still has no store.
    EXPECT_FALSE(fs::exists(mine / "t" / "ud.data"));
}

TEST_F(ScheduleWriteTest, AddRefusesTitlesTheEditorRefuses) {
    struct Case {
        std::string title, reason;
    };
    // The byte sequences break UTF-8 in different ways: bytes that never occur in it, a character
    // cut short, an overlong form, a surrogate (U+D800) and a code point past U+10FFFF. E3 80 80
    // is valid but is the wide space U+3000, so it counts as blank. C2 9B is the control character
    // U+009B, which a check of single ASCII bytes would miss; its literal is split because
    // "\x9B31" would be read as one long escape.
    for (const Case& c :
         {Case{"   ", "the title is blank"}, Case{"\xE3\x80\x80", "the title is blank"},
          Case{"开会\n--at 2025-03-06T09:00", "the title has a line break"},
          Case{"开会\r\n", "the title has a line break"},
          Case{"\xFF\xFE", "not valid UTF-8"}, Case{"开\xE4\xBC", "not valid UTF-8"},
          Case{"\xC0\xAF", "not valid UTF-8"}, Case{"\xED\xA0\x80", "not valid UTF-8"},
          Case{"\xF4\x90\x80\x80", "not valid UTF-8"},
          Case{"\x1B[2J开会", "a control character"}, Case{"开会\x07", "a control character"},
          Case{"a\x7F", "a control character"}, Case{"\xC2\x9B" "31m", "a control character"}}) {
        const Result r = Tool(mine, {"add", c.title, "--at", "2025-03-05T14:00"});
        EXPECT_EQ(r.status, 2) << c.title;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(mine / "t" / "ud.data"));
    // A title with spaces inside it is a title; a time already past may be recorded.
    const Result kept = Tool(mine, {"add", " 周会 纪要 ", "--at", "2020-01-02T08:00"});
    ASSERT_EQ(kept.status, 0) << kept.err;
    // The outer spaces are stored as typed: blankness is checked, but the title is not trimmed.
    EXPECT_NE(ReadStore(mine).find(R"("name":" 周会 纪要 ")"), std::string::npos);
}

TEST_F(ScheduleWriteTest, ImportNamesAndSkipsWhatTheScheduleCannotHold) {
    const fs::path ics = dir.Path() / "mixed.ics";
    engine::WriteFileAtomically(
        ics,
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
        "BEGIN:VEVENT\r\nUID:1\r\nDTSTART:20250305T100000\r\nSUMMARY:生日\r\n"
        "RRULE:FREQ=YEARLY\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:2\r\nDTSTART:20250305T100000\r\nSUMMARY:喝水\r\n"
        "RRULE:FREQ=HOURLY\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:3\r\nDTSTART:20250305T100000\r\nSUMMARY:隔周例会\r\n"
        "RRULE:FREQ=WEEKLY;INTERVAL=2\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:4\r\nDTSTART:20250305T100000\r\nSUMMARY:周一三五\r\n"
        "RRULE:FREQ=WEEKLY;BYDAY=MO,WE,FR\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:5\r\nDTSTART:20250305T100000\r\nSUMMARY:十次课\r\n"
        "RRULE:FREQ=DAILY;COUNT=10\r\nEND:VEVENT\r\n"
        // Held: a weekly rule naming its own weekday (a Wednesday), and a UTC time shown in
        // local time (Asia/Shanghai, +8).
        "BEGIN:VEVENT\r\nUID:6\r\nDTSTART:20250305T100000\r\nSUMMARY:周三瑜伽\r\n"
        "RRULE:FREQ=WEEKLY;BYDAY=WE\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:7\r\nDTSTART:20250306T013000Z\r\nSUMMARY:航班\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n",
        false);
    const Result r = Tool(empty, {"import-ics", ics.string()});
    // Skipping is part of a successful import; the status alone does not tell that events were
    // left out.
    ASSERT_EQ(r.status, 0) << r.err;
    for (const auto& [title, reason] :
         std::vector<std::pair<std::string, std::string>>{{"生日", "a yearly rule"},
                                                          {"喝水", "an hourly rule"},
                                                          {"隔周例会", "an interval of 2"},
                                                          {"周一三五", "other weekdays"},
                                                          {"十次课", "a rule that ends"}}) {
        const auto line = r.out.find("skipped\t" + title + "\t");
        ASSERT_NE(line, std::string::npos) << title << "\n" << r.out;
        // Looks for the reason only between this title's entry and its line break, so a reason
        // printed for another event cannot satisfy the check.
        EXPECT_NE(r.out.substr(line, r.out.find('\n', line) - line).find(reason), std::string::npos)
            << r.out;
    }
    // Eight days from the 5th end on the 12th, just far enough to show the yoga item's second
    // Wednesday. The flight's 01:30 UTC appears as 09:30. None of the five skipped titles may turn
    // up, not even as a single event.
    EXPECT_EQ(Tool(empty, {"agenda", "--from", "2025-03-05", "--days", "8"}).out,
              "2025-03-05\t10:00\t周三瑜伽\t2\topen\n"
              "2025-03-06\t09:30\t航班\t0\topen\n"
              "2025-03-12\t10:00\t周三瑜伽\t2\topen\n");
}

// Each bad event is skipped with a line naming it and its fault; the good one after them lands.
TEST_F(ScheduleWriteTest, ImportSkipsEventsWithBadDatesRulesOrZones) {
    struct Case {
        std::string title, lines, reason;
    };
    // The lines field is pasted into an event as it stands, so a case can carry a start and a rule
    // joined by a line break. The interval 2147483647 is the largest signed 32-bit number, where
    // date arithmetic would overflow.
    const std::vector<Case> cases = {
        {"元年", "DTSTART:00000305T100000", "a start date that does not exist"},
        {"二月三十", "DTSTART:20250230T100000", "a start date that does not exist"},
        {"二十五点", "DTSTART:20250305T250000", "a start time of day that does not exist"},
        {"负次数", "DTSTART:20250305T100000\r\nRRULE:FREQ=DAILY;COUNT=-5", "COUNT=-5"},
        {"零间隔", "DTSTART:20250305T100000\r\nRRULE:FREQ=DAILY;INTERVAL=0", "INTERVAL=0"},
        {"负间隔", "DTSTART:20250305T100000\r\nRRULE:FREQ=DAILY;INTERVAL=-3", "INTERVAL=-3"},
        {"大间隔", "DTSTART:20250305T100000\r\nRRULE:FREQ=DAILY;INTERVAL=2147483647",
         "INTERVAL=2147483647"},
        {"乱星期", "DTSTART:20250305T100000\r\nRRULE:FREQ=WEEKLY;BYDAY=XX", "BYDAY=XX"},
        {"空规则", "DTSTART:20250305T100000\r\nRRULE:", "an empty repeat rule"},
        {"乱规则", "DTSTART:20250305T100000\r\nRRULE:garbage", "garbage"},
        {"怪时区", "DTSTART;TZID=Bad:20250305T100000", "a time zone offset out of range"},
    };
    // Defines the zone the last case refers to, with an offset of 99 hours and 99 minutes. The
    // other events do not use it.
    std::string text =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
        "BEGIN:VTIMEZONE\r\nTZID:Bad\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
        "TZOFFSETFROM:+9999\r\nTZOFFSETTO:+9999\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    for (const Case& c : cases) {
        text += "BEGIN:VEVENT\r\nUID:" + c.title + "\r\nSUMMARY:" + c.title + "\r\n" + c.lines +
                "\r\nEND:VEVENT\r\n";
    }
    // The closing event has a done mark on 30 February. A broken mark does not cost the event
    // itself: it is imported and, as the agenda below shows, stays open.
    text +=
        "BEGIN:VEVENT\r\nUID:ok\r\nDTSTART:20250306T090000\r\nSUMMARY:早会\r\n"
        "X-KELTO-DONE:20250230T090000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const fs::path ics = dir.Path() / "bad.ics";
    engine::WriteFileAtomically(ics, text, false);

    const Result r = Tool(empty, {"import-ics", ics.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const Case& c : cases) {
        const auto line = r.out.find("skipped\t" + c.title + "\t");
        ASSERT_NE(line, std::string::npos) << c.title << "\n" << r.out;
        EXPECT_NE(r.out.substr(line, r.out.find('\n', line) - line).find(c.reason),
                  std::string::npos)
            << c.title << "\n"
            << r.out;
    }
    // Covers the whole of March, so a skipped event that was stored after all, perhaps on a
    // corrected date, would appear here.
    EXPECT_EQ(Tool(empty, {"agenda", "--from", "2025-03-01", "--days", "31"}).out,
              "2025-03-06\t09:00\t早会\t0\topen\n");
}

TEST_F(ScheduleWriteTest, AddCutsALongTitleAndSaysSo) {
    const std::string title(20000, 'x');
    const Result r = Tool(mine, {"add", title, "--at", "2025-03-05T14:00"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The notice goes to the error stream, which leaves the output to the new id. The import below
    // reports its cuts in its normal output instead.
    EXPECT_NE(r.err.find("cut to its first 200 characters"), std::string::npos) << r.err;
    EXPECT_EQ(Agenda(mine), "2025-03-05\t14:00\t" + std::string(200, 'x') + "\t0\topen\n");
}

// A calendar is someone else's file: what the store cannot hold is mended, cut or named, and
// the store written is one the next start reads.
TEST_F(ScheduleWriteTest, ImportMendsBrokenTextAndCutsLongTitles) {
    const fs::path ics = dir.Path() / "odd.ics";
    // The day is put behind a fixed 202503, so it must have two digits: "05" gives
    // 20250305T100000.
    const auto event = [](int uid, const std::string& day, const std::string& summary) {
        return "BEGIN:VEVENT\r\nUID:" + std::to_string(uid) + "\r\nDTSTART:202503" + day +
               "T100000\r\nSUMMARY:" + summary + "\r\nEND:VEVENT\r\n";
    };
    std::string longTitle;
    // Ten characters repeated 7000 times make 70000 characters, or 210000 bytes.
    for (int i = 0; i < 7000; ++i) longTitle += "长标题十个字长标题十";
    engine::WriteFileAtomically(
        ics,
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" +
            event(1, "05", "开\xFF会") + event(2, "06", "铃\x07声") +
            event(3, "07", "\x1B]0;title\x07") + event(4, "08", longTitle) +
            "BEGIN:VEVENT\r\nUID:5\r\nDTSTART:20250309T100000\r\nSUMMARY:备注\r\n"
            "DESCRIPTION:\xC3\x28\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
        false);
    const Result r = Tool(empty, {"import-ics", ics.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // Two kinds of bad text are treated differently: an invalid byte is replaced and the event
    // kept, while a control character gets the event skipped.
    EXPECT_NE(r.out.find("skipped\t铃\x07声"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("the title has a control character"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("cut to its first 200 characters"), std::string::npos) << r.out;
    std::string cut;
    // Twenty times ten characters is the expected 200. The limit counts characters and not bytes,
    // of which these are 600, so no character is split at the cut.
    for (int i = 0; i < 20; ++i) cut += "长标题十个字长标题十";
    // Read back by a fresh process: the store opens and holds the mended text.
    EXPECT_EQ(Tool(empty, {"agenda", "--from", "2025-03-05", "--days", "5"}).out,
              "2025-03-05\t10:00\t开\xEF\xBF\xBD会\t0\topen\n"
              "2025-03-08\t10:00\t" + cut + "\t0\topen\n"
              "2025-03-09\t10:00\t备注\t0\topen\n");
    // The description is mended like the title. C3 announces a second byte that 28, a plain
    // bracket, cannot be, so the pair must not reach the store.
    EXPECT_EQ(ReadStore(empty).find("\xC3\x28"), std::string::npos);
}

TEST_F(ScheduleWriteTest, ImportOfSomethingElseChangesNothing) {
    const fs::path notIcs = dir.Path() / "notes.txt";
    engine::WriteFileAtomically(notIcs, "just some words", false);
    const Result r = Tool(empty, {"import-ics", notIcs.string()});
    // Input that is no calendar at all fails the command, unlike a calendar with unusable events,
    // and no store is created in the empty folder.
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.err.empty());
    EXPECT_FALSE(fs::exists(empty / "t" / "ud.data"));
}

}  // namespace
}  // namespace KeltoProject::DataTool
