/*
 * Tests the daily note on a virtual clock: when it is due, how it closes, how its lines are placed
 * and how the list is parsed. The day of the last showing lives in Preferences under
 * Note::_saveKey: showing the daily note stores it, and NeedShow compares it with the clock. Time
 * moves in two ways: s.Run steps frames, and with them timers and fades, while At sets the date
 * and hour directly. The finished counter shows how often OnNoteFinish was called.
 */
#include <gtest/gtest.h>

#include "engine/base/Preferences.h"
#include "engine/base/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "src/core/CommonUtils.h"
#include "src/core/Main.h"
#include "src/views/pages/onboarding/Note.h"
#include "tests/src/views/pages/onboarding/OnboardingScene.h"

namespace KeltoProject::UiViews::Global::EveryDayNote {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::Preferences;

std::string TextOf(const engine::ui::Node& node) {
    return node.Get<engine::ui::Text>()->Value();
}

struct NoteTest : ::testing::Test {
    Testing::OnboardingScene s;
    Note& note = s.scene.Add<Note>(s.Root());
    int finished = 0;

    NoteTest() {
        note.OnNoteFinish = [this] { ++finished; };
        note.Init();
        note.Display(false);
        s.Run(0.1);
    }
    void At(int day, int hour, int minute) {
        s.clock.Set(DateTime(2025, 3, day, hour, minute, 0, DateTimeKind::Local));
    }
    // What a new start of the app would read.
    bool NeedShowAfterRestart() {
        // Reading the file again drops what was merely held in memory, so a value that was never
        // written out would show up here.
        s.OpenPreferences();
        return note.NeedShow();
    }
    bool Shown() const { return note.Canvas->Alpha() > 0.99f && note.Canvas->BlocksRaycasts(); }
};

TEST_F(NoteTest, FirstCheckAfterInstallStaysQuietAndMakesTheNextOneDue) {
    ASSERT_FALSE(Preferences::HasKey(Note::_saveKey));
    // With no stored value, NeedShow answers false and stores the time of one day before. On 5
    // March that is 4 March, so the next check finds an older date and answers true.
    EXPECT_FALSE(note.NeedShow());
    const auto stored = Preferences::GetString(Note::_saveKey);
    EXPECT_EQ(stored,
              std::to_string(Commons::CommonUtils::ToTimeStamp(DateTime::Now().AddDays(-1))));
    EXPECT_TRUE(NeedShowAfterRestart()) << "the flag was flushed to the file";
    EXPECT_TRUE(note.NeedShow()) << "the next check, even on the same day, shows the note";
}

TEST_F(NoteTest, OnceADayByTheCalendarDate) {
    At(5, 23, 59);
    note.Display(true, 0, false);
    EXPECT_FALSE(NeedShowAfterRestart()) << "shown today";
    At(5, 23, 59);
    note.Display(true, 0, false);
    At(6, 0, 1);
    EXPECT_TRUE(NeedShowAfterRestart()) << "two minutes later, but a new day";

    // From 8:00 to 21:30 is more than thirteen hours, yet the note is not due: the date decides,
    // not the time that has passed.
    At(7, 8, 0);
    note.Display(true, 0, false);
    At(7, 21, 30);
    EXPECT_FALSE(NeedShowAfterRestart()) << "a second start on the same day";
}

TEST_F(NoteTest, AStoredValueThatIsNoTimeStampShowsTheNote) {
    // A word, a number with letters behind it and a run of eleven digits. NeedShow must answer
    // true for them and not throw, or a damaged setting would stop the start.
    for (const char* bad : {"yesterday", "12ab", "99999999999"}) {
        Preferences::SetString(Note::_saveKey, bad);
        EXPECT_TRUE(note.NeedShow()) << bad;
    }
}

TEST_F(NoteTest, ClosesItselfAfterThreeSecondsAndFinishesOnce) {
    note.Display(true, 0, true);
    s.Run(0.1);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(note.is_auto);
    // With the 0.1 seconds above this makes 2.9, just short of the three. The next 0.2 seconds
    // cross the limit, and the 0.3 after them cover the fade.
    s.Run(2.8);
    EXPECT_EQ(finished, 0);
    s.Run(0.2);
    EXPECT_EQ(finished, 1);
    s.Run(0.3);
    EXPECT_EQ(note.Canvas->Alpha(), 0);
    EXPECT_FALSE(note.Canvas->BlocksRaycasts());
    s.Run(4);
    EXPECT_EQ(finished, 1);
}

TEST_F(NoteTest, ClosingByHandWithinThreeSecondsFinishesOnceAndTheTimerDoesNothing) {
    note.Display(true, 0, true);
    s.Run(1);
    s.TapCentre(*note.Bg);  // a tap anywhere on the daily card
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(note.is_auto);
    note.BtnExit();  // pressed again while it fades: already finished
    s.Run(4);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(note.Canvas->Alpha(), 0);
}

TEST_F(NoteTest, StartingTheCloseTwiceStillFinishesOnce) {
    note.Display(true, 0, false);
    s.Run(0.1);
    EXPECT_FALSE(note.is_auto) << "under the agreement the note waits";
    s.Run(5);
    EXPECT_TRUE(Shown());
    note.StartAutoExit();
    s.Run(1);
    note.StartAutoExit();
    // Now 3.5 seconds have passed since the first start but 2.5 since the second. The 0.6 seconds
    // below bring the second to 3.1.
    s.Run(2.5);
    EXPECT_EQ(finished, 0) << "the second start counts from itself";
    s.Run(0.6);
    EXPECT_EQ(finished, 1);
    s.Run(3);
    EXPECT_EQ(finished, 1);
}

TEST_F(NoteTest, FeedbackFormHasACloseButtonAndLeavesTheDayAlone) {
    // A recognisable value, to prove at the end that showing the feedback card has not stored a
    // new day.
    Preferences::SetString(Note::_saveKey, "12345");
    note.DisplayForFeedBack(true, 0.2f);
    s.Run(0.3);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(note.CloseBtn->ActiveInHierarchy());
    EXPECT_TRUE(note.FeedBackTip->ActiveSelf());
    EXPECT_FALSE(note.NoteTip->ActiveSelf());
    s.TapCentre(*note.Bg);
    // Longer than the three seconds after which a daily note closes itself, so this also shows
    // that no timer runs for feedback.
    s.Run(4);
    EXPECT_TRUE(Shown()) << "only the close button closes the feedback card";
    s.TapCentre(*note.CloseBtn);
    s.Run(0.3);
    EXPECT_EQ(note.Canvas->Alpha(), 0);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(Preferences::GetString(Note::_saveKey), "12345");

    // Both forms use the same nodes, so the daily note has to undo the close button and the tip
    // that feedback switched on.
    note.Display(true, 0, false);
    EXPECT_FALSE(note.CloseBtn->ActiveSelf());
    EXPECT_TRUE(note.NoteTip->ActiveSelf());
    EXPECT_FALSE(note.FeedBackTip->ActiveSelf());
}

TEST_F(NoteTest, CloseButtonSitsBelowTheStatusBar) {
    const float x = note.CloseBtn->AnchoredPosition().x;
    Main::UnsafeHeight = 0;
    note.HandleNotch();
    EXPECT_FLOAT_EQ(note.CloseBtn->AnchoredPosition().y, -(Main::DefaultStatusBarHeight + 50));
    // A reported height is negative and takes the place of the default bar height: -120 less the
    // margin of 50 gives -170. The x position must stay as it was.
    Main::UnsafeHeight = -120;
    note.HandleNotch();
    EXPECT_FLOAT_EQ(note.CloseBtn->AnchoredPosition().y, -170);
    EXPECT_FLOAT_EQ(note.CloseBtn->AnchoredPosition().x, x);
    // The height is static and outlives this test, so it goes back to 0 for the tests that follow.
    Main::UnsafeHeight = 0;
}

struct LayoutCase {
    const char* s1;
    const char* s2;
    // Anchored positions grow upwards, so the test subtracts this offset: 418 - 156 puts a
    // staggered second line at 262, and 0 leaves it level with the first.
    float s2y;  // offset of the second line below the first
};

class NoteLayoutTest : public NoteTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(NoteLayoutTest, NearlyEqualLinesAreStaggered) {
    const LayoutCase c = GetParam();
    note.LayoutNote({c.s1, c.s2});
    EXPECT_TRUE(note.s1->ActiveSelf());
    EXPECT_TRUE(note.s2->ActiveSelf());
    EXPECT_FALSE(note.s3->ActiveSelf());
    EXPECT_EQ(TextOf(*note.s1), c.s1);
    EXPECT_EQ(TextOf(*note.s2), c.s2);
    // Vertical lines read from right to left: the first line stands in the right column.
    EXPECT_EQ(note.s1->AnchoredPosition(), (engine::ui::Vec2{160 + 115, 418}));
    EXPECT_EQ(note.s2->AnchoredPosition(), (engine::ui::Vec2{160, 418 - c.s2y}));
    EXPECT_GT(note.s1->WorldRect().x, note.s2->WorldRect().x + 100);
    EXPECT_EQ(note.s2->Pivot(), (engine::ui::Vec2{0.5f, 0.5f}));
}

// Lines whose lengths differ by at most one are staggered, whichever is longer. A difference of
// two, or 3 against 6 in the last pair, keeps them level.
INSTANTIATE_TEST_SUITE_P(
    Lengths, NoteLayoutTest,
    ::testing::Values(LayoutCase{"星星不问赶路人", "岁月不负有心人啊", 156},  // 7 and 8
                      LayoutCase{"星星不问赶路人", "岁月不负有心人啊啊", 0},  // 7 and 9
                      LayoutCase{"山有青岚", "心有归处", 156},                // equal
                      LayoutCase{"岁月不负有心人啊", "星星不问赶路人", 156},  // 8 and 7
                      LayoutCase{"慢慢来", "一切都来得及", 0}));

TEST_F(NoteTest, OneLineNoteUsesTheSingleLabel) {
    note.LayoutNote({"今天也要好好吃饭", ""});
    EXPECT_TRUE(note.s3->ActiveSelf());
    EXPECT_FALSE(note.s1->ActiveSelf());
    EXPECT_FALSE(note.s2->ActiveSelf());
    EXPECT_EQ(TextOf(*note.s3), "今天也要好好吃饭");
}

TEST_F(NoteTest, ShowingDrawsOneOfTheNotes) {
    // With a single entry the draw can have one result, so the text is certain.
    note._noteList = {{"只有这一句", ""}};
    note.Display(true, 0, false);
    EXPECT_EQ(TextOf(*note.s3), "只有这一句");
    note._noteList.clear();
    note.LayoutNote({"山有青岚", "心有归处"});
    note.Display(true, 0, false);
    EXPECT_EQ(TextOf(*note.s1), "山有青岚") << "an empty list sets no text";
}

// Of the six entries, the one without s1, the one with an empty s1 and the number 3 are dropped,
// and the other three keep their order. A missing or null s2 makes a one-line note. Broken JSON,
// or JSON that is no array, gives an empty list and no exception.
TEST(NoteData, ParsesTheListAndSkipsWhatIsNotANote) {
    const auto notes = NoteData::ParseList(
        R"([{"s1": "山有青岚", "s2": "心有归处"}, {"s1": "今日宜欢喜"}, {"s2": "无首句"}, {"s1": ""}, 3,
            {"s1": "风会记得", "s2": null}])");
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].s2, "心有归处");
    EXPECT_TRUE(notes[1].IsOneLine());
    EXPECT_TRUE(notes[2].IsOneLine());
    EXPECT_TRUE(NoteData::ParseList("{not json").empty());
    EXPECT_TRUE(NoteData::ParseList(R"({"s1": "不是数组"})").empty());
}

// The length is neither bytes nor code points: four Chinese characters take twelve bytes in UTF-8
// but count 4, while the single flower needs a surrogate pair and counts 2.
TEST(NoteData, LengthCountsUtf16Units) {
    EXPECT_EQ(NoteData::Length("山有青岚"), 4u);
    EXPECT_EQ(NoteData::Length("ok，好"), 4u);
    EXPECT_EQ(NoteData::Length("\xF0\x9F\x8C\xB8"), 2u);  // a flower outside the basic plane
}

TEST(NoteData, BuiltInNotesFitTheCard) {
    // Loads the note list that the app itself ships, so a new note with too long a line fails
    // here.
    const auto json = engine::Resources::LoadText("Json/note");
    ASSERT_TRUE(json);
    const auto notes = NoteData::ParseList(*json);
    EXPECT_GE(notes.size(), 40u);
    for (const auto& n : notes) {
        // A column holds at most eleven characters on the card.
        EXPECT_LE(NoteData::Length(n.s1), 11u) << n.s1;
        EXPECT_LE(NoteData::Length(n.s2), 11u) << n.s2;
    }
}

}  // namespace
}  // namespace KeltoProject::UiViews::Global::EveryDayNote
