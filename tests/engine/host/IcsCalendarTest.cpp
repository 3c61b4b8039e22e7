/*
 * Checks the calendar file writer by adding and deleting events and then reading the file back
 * through a separate parser. Add returns the uid under which the event is later found or deleted,
 * and Delete returns how many events it removed. The tests also fix what happens to a file already
 * on disk: a readable one keeps its events, an unreadable one is moved aside, and a refused or
 * empty change leaves the bytes as they were.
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
        Log::SetSink([](Log::Level, std::string_view) {});
    }
    void TearDown() override {
        Log::SetSink({});
        HostFolderTest::TearDown();
    }
    // A path inside the per-test folder; nothing exists there until a test or the calendar writes
    // it.
    std::filesystem::path File() const { return dir / "calendar.ics"; }
};

TEST_F(IcsCalendarTest, EventsParseBackWithTheirFieldsRuleAndAlarm) {
    IcsCalendar calendar(File());
    const auto weekly = calendar.Add(
        {"周会", "带上周报", kWednesdayMorning, 15, "FREQ=WEEKLY;INTERVAL=1;BYDAY=WE"});
    // One hour later than the first event, so 10:30 becomes 11:30 in the file. The empty rule
    // makes it a single event.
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
    // Offsets are minus the advance times 60: 30 gives -1800, and -5 gives +300, an alarm after
    // the start. Zero still sets an alarm at the start itself, and only the marker -2 sets none.
    const Case cases[] = {{0, {0}}, {30, {-1800}}, {-2, {}}, {-5, {300}}};
    IcsCalendar calendar(File());
    for (const auto& c : cases) {
        // The file grows with each case, so the event is looked up by its uid and not by position.
        const auto uid = calendar.Add({"t", "", kWednesdayMorning, c.advance, "FREQ=DAILY"});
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

    // Only a and c exist, so the count is 2; the unknown ids are neither counted nor treated as
    // errors.
    EXPECT_EQ(calendar.Delete({"-1", a, "no-such-id", c}), 2);
    const auto ics = ReadIcs(File());
    EXPECT_EQ(ics.parseErrors, 0);
    ASSERT_EQ(ics.events.size(), 1u);
    EXPECT_EQ(ics.events[0].uid, b);
    EXPECT_EQ(ics.events[0].rrule, "FREQ=MONTHLY");

    // When nothing matches, the file must stay the same byte for byte.
    const auto before = ReadFileBytes(File());
    EXPECT_EQ(calendar.Delete({"-1"}), 0);
    EXPECT_EQ(ReadFileBytes(File()), before);
}

TEST_F(IcsCalendarTest, EmptyTextsStayReadableAndOldParserNotesAreDropped) {
    {
        std::ofstream out(File());
        // An existing calendar whose event has an empty DESCRIPTION. libical can record what it
        // fails to parse as X-LIC-ERROR properties, and these must not end up in the file when it
        // is written again.
        out << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:old\r\n"
               "DTSTART:20250305T103000\r\nDESCRIPTION:\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    }
    IcsCalendar calendar(File());
    const auto uid = calendar.Add({"", "", kWednesdayMorning, 0, ""});
    const auto ics = ReadIcs(File());
    EXPECT_EQ(ics.parseErrors, 0);
    // The old event is still there beside the new one.
    ASSERT_EQ(ics.events.size(), 2u);
    const auto* e = FindEvent(ics, uid);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->alarmOffsetsSeconds, std::vector<int>{0});
    EXPECT_EQ(ReadFileBytes(File()).find("X-LIC-ERROR"), std::string::npos);
}

// Deleting must not leave an empty calendar behind as a side effect.
TEST_F(IcsCalendarTest, DeleteWithoutAFileCreatesNothing) {
    IcsCalendar calendar(File());
    EXPECT_EQ(calendar.Delete({"-1"}), 0);
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(IcsCalendarTest, AnUnreadableRuleIsRefusedAndTheFileKept) {
    IcsCalendar calendar(File());
    calendar.Add({"a", "", kWednesdayMorning, 0, ""});
    const auto before = ReadFileBytes(File());
    // The rule is rejected by an exception before anything is written, so the event added earlier
    // survives unchanged.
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
    auto aside = File();
    // Appends to the file name without a separator, giving calendar.ics.unreadable in the same
    // folder.
    aside += ".unreadable";
    EXPECT_EQ(ReadFileBytes(aside), "this is not a calendar");
    const auto ics = ReadIcs(File());
    // The new file starts from an empty calendar and holds just the event added here.
    ASSERT_EQ(ics.events.size(), 1u);
    EXPECT_EQ(ics.events[0].uid, uid);
}

// Commas, semicolons and line breaks have a meaning of their own in iCalendar text and are escaped
// in the file; reading it back has to return the original characters.
TEST_F(IcsCalendarTest, TextWithCommasAndNewlinesSurvivesTheRoundTrip) {
    IcsCalendar calendar(File());
    const auto uid =
        calendar.Add({"开会, 带电脑; 别迟到", "第一行\n第二行", kWednesdayMorning, 0, ""});
    const auto ics = ReadIcs(File());
    const auto* e = FindEvent(ics, uid);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->summary, "开会, 带电脑; 别迟到");
    EXPECT_EQ(e->description, "第一行\n第二行");
}

}  // namespace
}  // namespace engine
