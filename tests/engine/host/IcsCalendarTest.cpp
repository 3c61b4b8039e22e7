/*
 * Drives IcsCalendar against a real file in a fresh folder and judges it by what ends up on disk.
 * ReadIcs parses the saved file again, FindEvent picks an event by the UID that Add returned, and
 * ReadFileBytes compares raw content where nothing may change. The cases cover fields, rules and
 * alarms, deletion, renaming, held writes, a second writer, failed writes and unreadable input.
 * Expected start times are local wall-clock times, so they rely on the time zone held by the base
 * fixture.
 */
#include "engine/host/IcsCalendar.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "tests/engine/host/HostTestSupport.h"
#include "tests/engine/host/IcsInspect.h"

namespace engine {
namespace {

using test::FindEvent;
using test::ReadIcs;

// 2025-03-05 10:30:00 in Asia/Shanghai (tests run with TZ pinned there).
constexpr int64_t kWednesdayMorning = 1741141800;

class IcsCalendarTest : public test::HostFolderTest {
  protected:
    void SetUp() override {
        HostFolderTest::SetUp();
        // The sink is set through a static call and so outlives a single case; TearDown puts an
        // empty one back before the next case starts.
        Log::SetSink([](Log::Level, std::string_view) {});
    }
    void TearDown() override {
        Log::SetSink({});
        HostFolderTest::TearDown();
    }
    std::filesystem::path File() const { return dir / "calendar.ics"; }
};

TEST_F(IcsCalendarTest, EventsParseBackWithTheirFieldsRuleAndAlarm) {
    IcsCalendar calendar(File());
    const auto weekly = calendar.Add(
        {"周会", "带上周报", kWednesdayMorning, 15, "FREQ=WEEKLY;INTERVAL=1;BYDAY=WE"});
    // 3600 seconds after 10:30 gives the 11:30 start checked below, and an advance of -2 asks for
    // no alarm at all.
    const auto once = calendar.Add({"看牙", "", kWednesdayMorning + 3600, -2, ""});

    const auto ics = ReadIcs(File());
    ASSERT_TRUE(ics.parsed);
    EXPECT_EQ(ics.parseErrors, 0);
    EXPECT_EQ(ics.version, "2.0");
    ASSERT_EQ(ics.events.size(), 2u);

    const auto* w = FindEvent(ics, weekly);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->summary, "周会");
    EXPECT_EQ(w->description, "带上周报");
    EXPECT_EQ(w->dtstart, "20250305T103000");
    EXPECT_TRUE(w->floatingStart) << "local wall-clock time, so BYDAY names the local weekday";
    EXPECT_EQ(w->rrule, "FREQ=WEEKLY;BYDAY=WE");  // libical drops the default INTERVAL=1
    // Alarm offsets are seconds relative to the start and negative before it, so 15 minutes ahead
    // reads back as -900.
    EXPECT_EQ(w->alarmOffsetsSeconds, std::vector<int>{-15 * 60});

    const auto* o = FindEvent(ics, once);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->dtstart, "20250305T113000");
    EXPECT_TRUE(o->rrule.empty());
    EXPECT_TRUE(o->alarmOffsetsSeconds.empty()) << "-2 means no reminder";
}

TEST_F(IcsCalendarTest, AlarmOffsetsFollowTheAdvanceMinutes) {
    struct Case {
        int32_t advance;
        std::vector<int> offsets;
    };
    // The offset is the advance times -60: 30 gives -1800, 0 rings at the start, and -5 gives 300,
    // five minutes after it. Only -2 is special and yields no alarm, not one at 120 seconds.
    const Case cases[] = {{0, {0}}, {30, {-1800}}, {-2, {}}, {-5, {300}}};
    IcsCalendar calendar(File());
    for (const auto& c : cases) {
        const auto uid = calendar.Add({"t", "", kWednesdayMorning, c.advance, "FREQ=DAILY"});
        // The file is read again after each Add without a flush, so an unheld calendar must have
        // saved by the time Add returns.
        const auto ics = ReadIcs(File());
        EXPECT_EQ(ics.parseErrors, 0);
        const auto* e = FindEvent(ics, uid);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->alarmOffsetsSeconds, c.offsets) << "advance " << c.advance;
    }
}

TEST_F(IcsCalendarTest, DeleteRemovesNamedEventsAndIgnoresUnknownIds) {
    IcsCalendar calendar(File());
    const auto a = calendar.Add({"a", "", kWednesdayMorning, 0, "FREQ=DAILY"});
    const auto b = calendar.Add({"b", "", kWednesdayMorning, 0, "FREQ=MONTHLY;INTERVAL=1"});
    const auto c = calendar.Add({"c", "", kWednesdayMorning, 0, ""});

    // Two of the four ids name events, and the result counts only those; \"-1\" and \"no-such-id\"
    // neither fail the call nor stop the ids after them.
    EXPECT_EQ(calendar.Delete({"-1", a, "no-such-id", c}), 2);
    const auto ics = ReadIcs(File());
    EXPECT_EQ(ics.parseErrors, 0);
    ASSERT_EQ(ics.events.size(), 1u);
    EXPECT_EQ(ics.events[0].uid, b);
    EXPECT_EQ(ics.events[0].rrule, "FREQ=MONTHLY");

    // A deletion that matches nothing has to leave the file byte for byte as it was, not just
    // equal once parsed.
    const auto before = ReadFileBytes(File());
    EXPECT_EQ(calendar.Delete({"-1"}), 0);
    EXPECT_EQ(ReadFileBytes(File()), before);
}

TEST_F(IcsCalendarTest, EmptyTextsStayReadableAndOldParserNotesAreDropped) {
    {
        std::ofstream out(File());
        // The existing event has an empty DESCRIPTION, the kind of property a parser may mark with
        // an X-LIC-ERROR line. Adding another event saves this one again, so such a mark would
        // show up in the raw text searched below.
        out << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:old\r\n"
               "DTSTART:20250305T103000\r\nDESCRIPTION:\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    }
    IcsCalendar calendar(File());
    const auto uid = calendar.Add({"", "", kWednesdayMorning, 0, ""});
    const auto ics = ReadIcs(File());
    EXPECT_EQ(ics.parseErrors, 0);
    ASSERT_EQ(ics.events.size(), 2u);
    const auto* e = FindEvent(ics, uid);
    ASSERT_NE(e, nullptr);
    // An advance of 0 is a real reminder at the start time, so one alarm with offset 0 is
    // expected, not an empty list.
    EXPECT_EQ(e->alarmOffsetsSeconds, std::vector<int>{0});
    EXPECT_EQ(ReadFileBytes(File()).find("X-LIC-ERROR"), std::string::npos);
}

TEST_F(IcsCalendarTest, DeleteWithoutAFileCreatesNothing) {
    IcsCalendar calendar(File());
    EXPECT_EQ(calendar.Delete({"-1"}), 0);
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(IcsCalendarTest, AnUnreadableRuleIsRefusedAndTheFileKept) {
    IcsCalendar calendar(File());
    calendar.Add({"a", "", kWednesdayMorning, 0, ""});
    const auto before = ReadFileBytes(File());
    // The rule is refused by an exception before anything is saved; the earlier event and the
    // exact bytes of the file must outlast the failed call.
    EXPECT_THROW(calendar.Add({"b", "", kWednesdayMorning, 0, "EVERY=SOMETIMES"}),
                 std::invalid_argument);
    EXPECT_EQ(ReadFileBytes(File()), before);
}

TEST_F(IcsCalendarTest, AnUnreadableFileIsMovedAsideNotOverwritten) {
    {
        std::ofstream out(File());
        out << "this is not a calendar";
    }
    IcsCalendar calendar(File());
    const auto uid = calendar.Add({"a", "", kWednesdayMorning, 0, ""});
    // The moved file keeps its full name and gets a suffix, giving calendar.ics.unreadable beside
    // a new calendar.ics that holds only the added event.
    auto aside = File();
    aside += ".unreadable";
    EXPECT_EQ(ReadFileBytes(aside), "this is not a calendar");
    const auto ics = ReadIcs(File());
    ASSERT_EQ(ics.events.size(), 1u);
    EXPECT_EQ(ics.events[0].uid, uid);
}

TEST_F(IcsCalendarTest, TextWithCommasAndNewlinesSurvivesTheRoundTrip) {
    IcsCalendar calendar(File());
    // Commas, semicolons and line breaks have a meaning of their own in iCalendar text, so they
    // must be escaped on writing and restored on reading.
    const auto uid =
        calendar.Add({"开会, 带电脑; 别迟到", "第一行\n第二行", kWednesdayMorning, 0, ""});
    const auto ics = ReadIcs(File());
    const auto* e = FindEvent(ics, uid);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->summary, "开会, 带电脑; 别迟到");
    EXPECT_EQ(e->description, "第一行\n第二行");
}

// A held calendar writes nothing until it is flushed, then everything at once; an event can
// take the UID of the calendar it came from.
TEST_F(IcsCalendarTest, AHeldCalendarWritesOnceOnFlush) {
    IcsCalendar calendar(File());
    calendar.Hold();
    // Add returns a UID even while held, so the Rename and Delete calls below work on events that
    // are not on disk yet.
    const auto first = calendar.Add({"一", "", kWednesdayMorning, 0, ""});
    const auto second = calendar.Add({"二", "", kWednesdayMorning + 60, 0, ""});
    EXPECT_TRUE(calendar.Rename(second, "phone-42"));
    // The UID was given away one line earlier, so a second event asking for it is refused and
    // keeps its own; that is why Delete still finds it under its first UID.
    EXPECT_FALSE(calendar.Rename(first, "phone-42")) << "a UID names one event";
    EXPECT_FALSE(calendar.Rename("nobody", "phone-43"));
    EXPECT_EQ(calendar.Delete({first}), 1);
    // Two adds, a rename and a deletion have happened by now, yet the file must not exist before
    // Flush.
    EXPECT_FALSE(std::filesystem::exists(File()));
    calendar.Flush();
    const auto ics = ReadIcs(File());
    ASSERT_EQ(ics.events.size(), 1u);
    EXPECT_EQ(ics.events[0].uid, "phone-42");
    EXPECT_EQ(ics.events[0].summary, "二");
}

// The calendar is read once, but a file someone else wrote in between is read again, so
// their events stay.
TEST_F(IcsCalendarTest, AFileReplacedByAnotherWriterIsReadAgain) {
    IcsCalendar calendar(File());
    const auto mine = calendar.Add({"我的", "", kWednesdayMorning, 0, ""});
    // The second object opens the same path and saves its own event beside the first, behind the
    // back of the calendar above.
    IcsCalendar other(File());
    const auto theirs = other.Add({"别人的", "", kWednesdayMorning, 0, ""});
    // This Add has to notice the newer file: saving from what it read earlier would drop the other
    // writer's event and leave two, not three.
    const auto later = calendar.Add({"再加", "", kWednesdayMorning, 0, ""});
    const auto ics = ReadIcs(File());
    EXPECT_EQ(ics.events.size(), 3u);
    for (const auto& uid : {mine, theirs, later}) EXPECT_NE(FindEvent(ics, uid), nullptr);
}

// A change the file could not take is not written later with the next one.
TEST_F(IcsCalendarTest, AFailedWriteIsNotCarriedIntoTheNextOne) {
    IcsCalendar calendar(File());
    calendar.Add({"一", "", kWednesdayMorning, 0, ""});
    const auto aside = dir / "blocked";
    // A directory standing at the target path makes the write fail without touching permissions.
    std::filesystem::create_directory(aside);
    IcsCalendar blocked(aside);
    EXPECT_THROW(blocked.Add({"二", "", kWednesdayMorning, 0, ""}), std::runtime_error);
    // With the directory gone the same object can write again. Its next Add must save one event,
    // since the caller was told by the exception that the first one was not kept.
    std::filesystem::remove(aside);
    const auto kept = blocked.Add({"三", "", kWednesdayMorning, 0, ""});
    const auto ics = ReadIcs(aside);
    ASSERT_EQ(ics.events.size(), 1u);
    EXPECT_EQ(ics.events[0].uid, kept);
}

// Long texts are folded into lines of at most 75 octets, never inside a character, and read
// back whole; what else the file held (its own properties, a to-do, a foreign event) stays.
TEST_F(IcsCalendarTest, LongTextsFoldAndTheRestOfTheFileStays) {
    {
        std::ofstream out(File());
        out << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\n"
               "BEGIN:VTODO\r\nUID:todo-1\r\nSUMMARY:买菜\r\nEND:VTODO\r\n"
               "BEGIN:VEVENT\r\nUID:theirs\r\nDTSTART:20250305T103000\r\nSUMMARY:别人的\r\n"
               "END:VEVENT\r\nEND:VCALENDAR\r\n";
    }
    std::string title;
    // Six of the forty rounds add eight characters that include a comma, a semicolon and a
    // backslash; the other 34 add a three-byte character. That makes 150 bytes in UTF-8, enough to
    // need folding, with both escapes and multi-byte characters near possible fold points.
    for (int i = 0; i < 40; ++i) title += i % 7 == 0 ? "a, b; c\\" : "长";
    // Both kinds of line break go in, and the check further down expects each to come back as a
    // plain newline.
    const std::string description = "第一行\r\n第二行\n" + title;
    IcsCalendar calendar(File());
    const auto uid = calendar.Add({title, description, kWednesdayMorning, 90, ""});
    // Renaming an event that was already in the file shows that foreign events can be reached by
    // UID, while their other fields stay.
    EXPECT_TRUE(calendar.Rename("theirs", "theirs-renamed"));

    const std::string text = ReadFileBytes(File());
    // Steps from one CRLF to the next; adding 2 skips the pair, so a text that ends in CRLF
    // finishes the loop exactly at its size. Text after the last CRLF fails the assertion.
    for (size_t at = 0, end; at < text.size(); at = end + 2) {
        end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - at, 75u) << text.substr(at, end - at);
        // A continuation line starts with a space and never with the middle of a character.
        if (text[at] == ' ') {
            // UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 gives 0x80
            // just when a fold has split a character.
            EXPECT_NE(static_cast<unsigned char>(text[at + 1]) & 0xC0, 0x80);
        }
    }
    const auto ics = ReadIcs(File());
    EXPECT_EQ(ics.parseErrors, 0);
    const auto* e = FindEvent(ics, uid);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->summary, title);
    EXPECT_EQ(e->description, "第一行\n第二行\n" + title);
    EXPECT_EQ(e->alarmOffsetsSeconds, std::vector<int>{-90 * 60});
    const auto* theirs = FindEvent(ics, "theirs-renamed");
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(theirs->summary, "别人的");
    // These look at the raw text, since the parsed result is used here only for events and would
    // not show a lost to-do or a replaced PRODID.
    EXPECT_NE(text.find("PRODID:-//phone//EN"), std::string::npos);
    EXPECT_NE(text.find("BEGIN:VTODO\r\nUID:todo-1"), std::string::npos) << text;
}

}  // namespace
}  // namespace engine
