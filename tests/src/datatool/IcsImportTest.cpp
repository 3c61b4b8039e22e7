#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "tests/src/datatool/DataToolFixture.h"

namespace KeltoProject::DataTool {
namespace {

namespace fs = std::filesystem;

std::string Calendar(const std::string& body) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + body + "END:VCALENDAR\r\n";
}

// Calendars as other programs write them, imported in Shanghai through the user's door.
class IcsImportTest : public DataToolFixture {
  protected:
    Result Import(const fs::path& data, const std::string& text) {
        const fs::path file = dir.Path() / "in.ics";
        engine::WriteFileAtomically(file, text, false);
        Result r = Tool(data, {"import-ics", file.string()});
        EXPECT_EQ(r.status, 0) << r.err;
        return r;
    }
    std::string Export(const fs::path& data) {
        const fs::path file = dir.Path() / "out.ics";
        const Result r = Tool(data, {"export-ics", file.string()});
        EXPECT_EQ(r.status, 0) << r.err;
        return engine::ReadFileBytes(file);
    }
    std::string Agenda(const fs::path& data, int days = 31) {
        return Tool(data, {"agenda", "--from", "2025-03-01", "--days", std::to_string(days)}).out;
    }

    kelto::testing::ScopedTimeZone zone;
    const fs::path mine = dir.Path() / "mine";
};

// Each file holds one kind of event other calendars write; the agenda shows what a user of
// that calendar expects, and the output names what the schedule had to bend.
TEST_F(IcsImportTest, EventsOfOtherCalendarsArriveAsTheirUsersMeantThem) {
    struct Case {
        std::string name, events, agenda;
        std::vector<std::string> said;  // lines (or their starts) the import prints
        int days = 31;                  // of the agenda from 1 March
    };
    const std::vector<Case> cases = {
        {"text escapes are read, not kept",
         "BEGIN:VEVENT\r\nUID:e\r\nDTSTART:20250305T100000\r\n"
         "SUMMARY:周会\\, 第一部分\\; 带上\\\\报告\r\nEND:VEVENT\r\n",
         "2025-03-05\t10:00\t周会, 第一部分; 带上\\报告\t0\topen\n", {}},
        {"a line break in a title becomes a space",
         "BEGIN:VEVENT\r\nUID:n\r\nDTSTART:20250305T100000\r\nSUMMARY:上午\\n开会\r\n"
         "END:VEVENT\r\n",
         "2025-03-05\t10:00\t上午 开会\t0\topen\n", {}},
        {"a cancelled event is no item",
         "BEGIN:VEVENT\r\nUID:c\r\nDTSTART:20250305T100000\r\nSUMMARY:取消的会\r\n"
         "STATUS:CANCELLED\r\nEND:VEVENT\r\n",
         "", {"skipped\t取消的会\t20250305T100000\ta cancelled event"}},
        {"a moved occurrence comes at its new time, not the old one",
         "BEGIN:VEVENT\r\nUID:w\r\nDTSTART:20250305T100000\r\nSUMMARY:周三例会\r\n"
         "RRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\n"
         "BEGIN:VEVENT\r\nUID:w\r\nRECURRENCE-ID:20250312T100000\r\n"
         "DTSTART:20250313T150000\r\nSUMMARY:周三例会（改到周四）\r\nEND:VEVENT\r\n",
         "2025-03-05\t10:00\t周三例会\t2\topen\n"
         "2025-03-12\t10:00\t周三例会\t2\tdone\n"
         "2025-03-13\t15:00\t周三例会（改到周四）\t0\topen\n"
         "2025-03-19\t10:00\t周三例会\t2\topen\n"
         "2025-03-26\t10:00\t周三例会\t2\topen\n",
         {"added\t", "left out\t周三例会\t2025-03-12 10:00:00\tmoved to 2025-03-13 15:00"}},
        {"a cancelled occurrence and a left-out date keep the series",
         "BEGIN:VEVENT\r\nUID:d\r\nDTSTART:20250305T090000\r\nSUMMARY:晨跑\r\n"
         "RRULE:FREQ=DAILY\r\nEXDATE:20250306T090000,20250308T090000\r\nEND:VEVENT\r\n"
         "BEGIN:VEVENT\r\nUID:d\r\nRECURRENCE-ID:20250307T090000\r\nDTSTART:20250307T090000\r\n"
         "SUMMARY:晨跑\r\nSTATUS:CANCELLED\r\nEND:VEVENT\r\n",
         "2025-03-05\t09:00\t晨跑\t1\topen\n2025-03-06\t09:00\t晨跑\t1\tdone\n"
         "2025-03-07\t09:00\t晨跑\t1\tdone\n2025-03-08\t09:00\t晨跑\t1\tdone\n"
         "2025-03-09\t09:00\t晨跑\t1\topen\n",
         {"left out\t晨跑\t2025-03-06 09:00:00\t", "left out\t晨跑\t2025-03-07 09:00:00\t",
          "left out\t晨跑\t2025-03-08 09:00:00\t"},
         9},
        {"an event without a title gets one the editor takes",
         "BEGIN:VEVENT\r\nUID:t\r\nDTSTART:20250305T100000\r\nEND:VEVENT\r\n"
         "BEGIN:VEVENT\r\nUID:b\r\nDTSTART:20250306T100000\r\nSUMMARY:   \r\nEND:VEVENT\r\n",
         "2025-03-05\t10:00\t（无标题）\t0\topen\n2025-03-06\t10:00\t（无标题）\t0\topen\n", {}},
        {"Outlook's Windows zone names are real zones",
         "BEGIN:VEVENT\r\nUID:o\r\nDTSTART;TZID=W. Europe Standard Time:20250305T100000\r\n"
         "SUMMARY:柏林电话\r\nEND:VEVENT\r\n"
         "BEGIN:VEVENT\r\nUID:p\r\nDTSTART;TZID=Pacific Standard Time:20250310T090000\r\n"
         "SUMMARY:西雅图电话\r\nEND:VEVENT\r\n",
         "2025-03-05\t17:00\t柏林电话\t0\topen\n2025-03-11\t00:00\t西雅图电话\t0\topen\n", {}},
        {"a zone nobody knows is taken as local time and said so",
         "BEGIN:VEVENT\r\nUID:m\r\nDTSTART;TZID=Mars Standard Time:20250305T100000\r\n"
         "SUMMARY:火星会议\r\nEND:VEVENT\r\n",
         "2025-03-05\t10:00\t火星会议\t0\topen\n",
         {"guessed\t火星会议\t20250305T100000\tan unknown time zone (Mars Standard Time)"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const fs::path data = dir.Path() / ("case" + std::to_string(i));
        const Result r = Import(data, Calendar(c.events));
        EXPECT_EQ(Agenda(data, c.days), c.agenda) << c.name << "\n" << r.out;
        for (const std::string& line : c.said) {
            EXPECT_NE(r.out.find(line), std::string::npos) << c.name << ": " << line << "\n"
                                                           << r.out;
        }
        if (c.said.empty()) {
            EXPECT_EQ(r.out.find("skipped"), std::string::npos) << c.name << "\n" << r.out;
        }
    }
}

// A title with commas, semicolons and backslashes goes out and comes back as it was, however
// often; the description keeps its lines.
TEST_F(IcsImportTest, TextSurvivesRoundTripsUnchanged) {
    const std::string title = "A, B; C\\D";
    ASSERT_EQ(Tool(mine, {"add", title, "--at", "2025-03-05T10:00"}).status, 0);
    Import(dir.Path() / "first",
           Calendar("BEGIN:VEVENT\r\nUID:x\r\nDTSTART:20250306T100000\r\nSUMMARY:备注\r\n"
                    "DESCRIPTION:第一行\\n第二行\\, 完\r\nEND:VEVENT\r\n"));
    fs::path from = mine;
    for (int round = 0; round < 3; ++round) {
        const fs::path to = dir.Path() / ("round" + std::to_string(round));
        Import(to, Export(from));
        from = to;
    }
    EXPECT_EQ(Agenda(from), "2025-03-05\t10:00\tA, B; C\\D\t0\topen\n");
    const std::string text = Export(dir.Path() / "first");
    EXPECT_NE(text.find("DESCRIPTION:第一行\\n第二行\\, 完"), std::string::npos) << text;
}

// An all-day event stays one: the store keeps it at the day's start and the export writes a date.
TEST_F(IcsImportTest, AllDayEventsStayAllDayBothWays) {
    Import(mine, Calendar("BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20250310\r\n"
                          "DTEND;VALUE=DATE:20250311\r\nSUMMARY:植树节\r\nEND:VEVENT\r\n"
                          "BEGIN:VEVENT\r\nUID:y\r\nDTSTART;VALUE=DATE:20250301\r\n"
                          "RRULE:FREQ=MONTHLY\r\nSUMMARY:交房租\r\nEND:VEVENT\r\n"));
    EXPECT_EQ(Tool(mine, {"agenda", "--from", "2025-03-10", "--days", "1"}).out,
              "2025-03-10\t00:00\t植树节\t0\topen\n");
    const std::string text = Export(mine);
    EXPECT_NE(text.find("DTSTART;VALUE=DATE:20250310\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("DTSTART;VALUE=DATE:20250301\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find(":20250310T"), std::string::npos) << text;
    EXPECT_EQ(text.find(":20250301T"), std::string::npos) << text;
    // And a timed event at midnight stays timed.
    const fs::path other = dir.Path() / "other";
    ASSERT_EQ(Tool(other, {"add", "午夜", "--at", "2025-03-10T00:00"}).status, 0);
    EXPECT_NE(Export(other).find(":20250310T000000\r\n"), std::string::npos);
}

// Exported events name the zone they were written in and carry its definition, so a device
// in another zone reads the same instant.
TEST_F(IcsImportTest, ExportedTimesCarryTheirZone) {
    ASSERT_EQ(Tool(mine, {"add", "交报告", "--at", "2025-03-05T09:30"}).status, 0);
    const std::string text = Export(mine);
    EXPECT_NE(text.find("DTSTART;TZID=Asia/Shanghai:20250305T093000"), std::string::npos) << text;
    EXPECT_NE(text.find("BEGIN:VTIMEZONE\r\nTZID:Asia/Shanghai\r\n"), std::string::npos) << text;
    kelto::testing::ScopedTimeZone away("America/New_York");
    const fs::path there = dir.Path() / "there";
    Import(there, text);
    EXPECT_EQ(Agenda(there), "2025-03-04\t20:30\t交报告\t0\topen\n");
}

// The same event is known by its UID wherever it is; events that share a title and a time are
// still different events. Files without UIDs fall back on title and start.
TEST_F(IcsImportTest, DuplicatesAreFoundByUid) {
    const std::string twoMeetings =
        "BEGIN:VEVENT\r\nUID:team-a\r\nDTSTART:20250305T100000\r\nSUMMARY:例会\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:team-b\r\nDTSTART:20250305T100000\r\nSUMMARY:例会\r\nEND:VEVENT\r\n";
    Import(mine, Calendar(twoMeetings));
    EXPECT_EQ(Agenda(mine), "2025-03-05\t10:00\t例会\t0\topen\n2025-03-05\t10:00\t例会\t0\topen\n");
    // The same file again, then with one meeting moved: nothing new.
    std::string moved = twoMeetings;
    moved.replace(moved.find("20250305T100000", moved.find("team-b")), 15, "20250306T110000");
    for (const std::string& events : {twoMeetings, moved}) {
        const Result r = Import(mine, Calendar(events));
        EXPECT_EQ(r.out.find("added"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("already in the schedule"), std::string::npos) << r.out;
    }
    // What this folder exports is known again by the folder and by a copy of it.
    const std::string exported = Export(mine);
    const fs::path copy = dir.Path() / "copy";
    Import(copy, exported);
    for (const fs::path& data : {mine, copy}) {
        EXPECT_EQ(Import(data, exported).out.find("added"), std::string::npos) << data;
    }
    EXPECT_EQ(Import(mine, Export(copy)).out.find("added"), std::string::npos);

    const std::string noUid =
        "BEGIN:VEVENT\r\nDTSTART:20250307T080000\r\nSUMMARY:体检\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nDTSTART:20250307T080000\r\nSUMMARY:体检\r\nEND:VEVENT\r\n";
    const Result first = Import(copy, Calendar(noUid));
    EXPECT_EQ(first.out.find("added"), first.out.rfind("added")) << first.out;
    EXPECT_EQ(Import(copy, Calendar(noUid)).out.find("added"), std::string::npos);
}

}  // namespace
}  // namespace KeltoProject::DataTool
