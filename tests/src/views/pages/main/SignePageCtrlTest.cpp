/*
 * Drives the check-in page through the router with simulated taps, swipes and a clock the tests
 * set, then compares what the tiles and labels show with what SignData holds. SignData is static
 * and outlives the page, so a test drops it to imitate a new start: whatever is still there
 * afterwards has come from the save file. Most tests follow one path: enter the page, tap or
 * swipe, run frames so the windows can move, then read the node tree. A tap on a tile toggles that
 * habit for the day, so the order and number of taps matter.
 */
#include "src/views/pages/main/SignePageCtrl.h"

#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "src/checkin/SignData.h"
#include "src/core/GameInfo.h"
#include "src/core/router/ViewRouter.h"
#include "src/schedule/KeltoFileSystem.h"
#include "src/views/pages/global/MessageView.h"
#include "src/views/pages/main/HomePage.h"
#include "src/views/schedule/Notification.h"
#include "tests/src/schedule/StoreFixture.h"
#include "tests/src/views/ViewsScene.h"
#include "tests/support/ParagraphEnds.h"

namespace KeltoProject::UiViews::Sign {
namespace {

namespace ui = engine::ui;
using Controllers::SignData;
using engine::DateTime;
using engine::DateTimeKind;

// Every moment in these tests lies in March 2025, so On(5, 10, 30) is the 5th at 10:30 local time.
DateTime On(int day, int hour, int minute = 0) {
    return DateTime(2025, 3, day, hour, minute, 0, DateTimeKind::Local);
}

// The check-in page entered through the router from the home page, over a store of its own
// (which holds the data folder, as in the app) and the toast.
class SignePageTest : public ::testing::Test {
  protected:
    // SignData is reset before the pages are added, because an earlier test in the same process
    // may have filled it. The pointers kept here refer to components of the scene and end with it.
    SignePageTest() : app(On(5, 10, 30)) {
        Controllers::ConfigureTestKeys();
        SignData::Reset();
        app.Scene().Add<Controllers::KeltoFileSystem>();
        home = &app.Scene().Add<Home::HomePage>(app.Root());
        page = &app.Scene().Add<SignePageCtrl>(app.Root());
        app.Scene().Add<MessageView>(app.Root());
        router.HomeUI = home;
        router.SignPageUI = page;
        app.Scene().Start();
    }
    ~SignePageTest() override {
        // The scene goes first, so its components are gone before the static data they work on is
        // cleared for the next test.
        app.scene.reset();
        SignData::Reset();
        GameInfo::Reset();
    }

    void Enter() {
        router.JumpTo(ViewPageEnum::Sign);
        app.Run(0.1);
    }
    // A new start of the app and a new entry to the page.
    void Reenter() {
        // With the static data dropped, the next entry has to read the file. The clock is not
        // touched: a test that wants another day sets it before calling this.
        SignData::Reset();
        router.JumpTo(ViewPageEnum::Home);
        Enter();
    }
    // The node must carry a Text component; there is no check for one.
    static std::string TextOf(const ui::Node* node) { return node->Get<ui::Text>()->Value(); }
    std::string Level() const { return TextOf(page->Level); }
    std::string Progress() const { return TextOf(page->ProgressText); }
    // The visible tile of a habit on the grid, or null.
    ui::Node* Tile(const std::string& habit) const {
        // The habit's name is also the node's name. Row and tile must both be visible, since the
        // list can keep nodes it does not show. Null means the habit is hidden or has no tile in
        // view.
        for (const auto& row : page->SignList->Find("Content")->Children()) {
            if (!row->Visible()) continue;
            if (ui::Node* tile = row->Find(habit); tile && tile->Visible()) return tile;
        }
        return nullptr;
    }
    void TapTile(const std::string& habit) {
        // A failed ASSERT leaves only this helper: the test is marked failed, but its body goes
        // on.
        ui::Node* tile = Tile(habit);
        ASSERT_NE(tile, nullptr) << habit;
        // The tap goes to a point on the screen and not to the node, so a window lying above the
        // tile receives it instead.
        app.TapCentre(*tile->Find("Card"));
        app.Run(0.3);
    }
    std::string State(const std::string& habit) const {
        // The tile must be on the grid; for a habit that may be hidden, test Tile for null first.
        return TextOf(Tile(habit)->Find("Card/State"));
    }
    bool HasBadge(const std::string& habit) const {
        return Tile(habit)->Find("Card/Badge")->ActiveSelf();
    }
    // Checks a habit in and closes the success window.
    void CheckIn(const std::string& habit) {
        // Meant for a habit not yet done today. On a done one the same tap takes the check-in
        // back.
        TapTile(habit);
        page->SuccessToSignPg();
    }
    std::vector<std::string> ShownHabits() const {
        std::vector<std::string> out;
        // Goes through the model's habits, so the result is in the model's order whatever the
        // grid's order is.
        for (const auto& habit : Models::SignDataModel::Habits()) {
            if (Tile(habit)) out.push_back(habit);
        }
        return out;
    }

    Testing::ViewsScene app;
    ViewRouter router;
    Home::HomePage* home = nullptr;
    SignePageCtrl* page = nullptr;
};

TEST_F(SignePageTest, FirstOpenShowsNineHabitsAtLevelOne) {
    Enter();
    EXPECT_TRUE(page->root->Visible());
    EXPECT_EQ(ShownHabits().size(), 9u);
    EXPECT_EQ(Level(), "LV1");
    EXPECT_EQ(Progress(), "0/1");
    EXPECT_FALSE(page->ProgressBar->ActiveSelf()) << "a zero progress hides the bar";
    EXPECT_EQ(TextOf(page->SignDays), "0");
    EXPECT_EQ(TextOf(page->SignCount), "0");
    for (const auto& habit : ShownHabits()) EXPECT_EQ(State(habit), "今日未打卡") << habit;
    // Entering is enough to create the file; nothing has been tapped yet.
    EXPECT_TRUE(std::filesystem::exists(GameInfo::SIGN_DATA_PATH()));
}

TEST_F(SignePageTest, TappingChecksInOpensTheSuccessWindowAndTappingAgainTakesItBack) {
    Enter();
    TapTile("运动");
    EXPECT_TRUE(page->IsSuccessOpen());
    EXPECT_EQ(TextOf(page->SuccessText), "「运动」- 已持续1天");
    EXPECT_TRUE(page->SuccessPg->Visible());
    page->SuccessToSignPg();
    EXPECT_FALSE(page->SuccessPg->Visible()) << "closed at once";
    EXPECT_EQ(State("运动"), "已坚持1天");
    // Level one takes a single check-in (0/1), so the first one moves the page to the empty start
    // of level two.
    EXPECT_EQ(Level(), "LV2");
    EXPECT_EQ(Progress(), "0/4");
    EXPECT_EQ(TextOf(page->SignDays), "1");

    CheckIn("读书");
    EXPECT_EQ(TextOf(page->SignDays), "1") << "the second habit of the day is the same day";
    // SignDays counts days and SignCount counts check-ins: two habits on one day give 1 and 2.
    EXPECT_EQ(TextOf(page->SignCount), "2");

    TapTile("运动");
    EXPECT_FALSE(page->IsSuccessOpen()) << "taking back shows no success";
    TapTile("读书");
    // With the second habit taken back the day holds no check-in, so the day itself leaves the
    // count and the level falls back too.
    EXPECT_EQ(State("运动"), "今日未打卡");
    EXPECT_EQ(TextOf(page->SignDays), "0");
    EXPECT_EQ(TextOf(page->SignCount), "0");
    EXPECT_EQ(Level(), "LV1");

    // Every tap was saved: a new start reads the same.
    CheckIn("学习");
    Reenter();
    EXPECT_EQ(State("学习"), "已坚持1天");
    EXPECT_EQ(TextOf(page->SignCount), "1");
}

// Levels one and two take 1 and 4 check-ins, so the fifth opens level three. After four, one has
// gone into level one and three count towards level two: 3/4.
TEST_F(SignePageTest, FiveCheckInsAreLevelThreeAndFourAreLevelTwo) {
    Enter();
    for (const char* habit : {"读书", "散步", "运动", "吃早餐"}) CheckIn(habit);
    EXPECT_EQ(Level(), "LV2");
    EXPECT_EQ(Progress(), "3/4");
    EXPECT_TRUE(page->ProgressBar->ActiveSelf());
    // The bar is measured against its parent: three of four is 0.75 of the width.
    EXPECT_NEAR(page->ProgressBar->RectSize().x / page->ProgressBar->Parent()->RectSize().x, 0.75,
                1e-4);
    CheckIn("学习");
    EXPECT_EQ(Level(), "LV3");
    EXPECT_EQ(Progress(), "0/9");
    EXPECT_FALSE(page->ProgressBar->ActiveSelf());
}

TEST_F(SignePageTest, MidnightShowsEveryHabitNotDoneAndKeepsTheCounts) {
    Enter();
    CheckIn("散步");
    CheckIn("看新闻");
    // The clock moves before the data is read again, so the file saved on the 5th is loaded on the
    // 6th.
    app.clock.Set(On(6, 0, 0));
    Reenter();
    EXPECT_EQ(State("散步"), "今日未打卡");
    EXPECT_EQ(State("看新闻"), "今日未打卡");
    // Only the count for today starts anew; the habit's own total and the overall count stay, and
    // the next check-in raises 散步 from 1 to 2.
    EXPECT_EQ(SignData::SignCountToday, 0);
    EXPECT_EQ(SignData::SignDataSingle["散步"], 1);
    EXPECT_EQ(TextOf(page->SignCount), "2");
    EXPECT_EQ(TextOf(page->SignDays), "1");
    CheckIn("散步");
    EXPECT_EQ(State("散步"), "已坚持2天");
    EXPECT_EQ(TextOf(page->SignDays), "2");
}

// The page left open over midnight: the first tap of the new day counts for that day, whether
// the habit was done the day before or not, and the other tiles show the new day too.
TEST_F(SignePageTest, APageLeftOpenOverMidnightCountsTheTapForTheNewDay) {
    app.clock.Set(On(5, 23, 59));
    Enter();
    CheckIn("散步");
    app.clock.Set(On(6, 0, 1));
    // The page is not left here, so no new entry reloads the data: the tap itself has to deal with
    // the change of day.
    app.Run(0.1);
    const struct {
        const char* habit;
        const char* state;
        int days;
    } taps[] = {{"散步", "已坚持2天", 2}, {"读书", "已坚持1天", 1}};
    // Starts at the one check-in of the 5th; the two taps bring the total to 2 and then 3.
    int count = 1;
    for (const auto& t : taps) {
        SCOPED_TRACE(t.habit);
        TapTile(t.habit);
        EXPECT_TRUE(page->IsSuccessOpen()) << "a check-in, not a take-back";
        page->SuccessToSignPg();
        EXPECT_EQ(State(t.habit), t.state);
        EXPECT_EQ(SignData::SignDataSingle[t.habit], t.days);
        EXPECT_EQ(TextOf(page->SignCount), std::to_string(++count));
    }
    EXPECT_EQ(TextOf(page->SignDays), "2") << "the 5th and the 6th";
    // Of the three check-ins only the two made after midnight belong to today.
    EXPECT_EQ(SignData::SignCountToday, 2);
    EXPECT_EQ(SignData::ThisDate.Day(), 6);
    EXPECT_EQ(State("看新闻"), "今日未打卡");
    Reenter();
    EXPECT_EQ(State("散步"), "已坚持2天") << "saved as the 6th's";
}

TEST_F(SignePageTest, SixDaysEarnABadgeAndTakingOneBackHidesIt) {
    Enter();
    // Five days are written straight into the data instead of being tapped on five dates. SaveData
    // has to come before Reenter, which drops what is in memory.
    SignData::SetDaycount("早睡早起", 5);
    SignData::SaveData();
    Reenter();
    EXPECT_FALSE(HasBadge("早睡早起"));
    // The sixth day brings the badge; the tap further down takes the habit back to five, and the
    // badge goes with it.
    CheckIn("早睡早起");
    EXPECT_EQ(State("早睡早起"), "已坚持6天");
    ASSERT_TRUE(HasBadge("早睡早起"));
    EXPECT_NE(Tile("早睡早起")->Find("Card/Badge")->Get<ui::Image>()->GetTexture(), nullptr);
    TapTile("早睡早起");
    EXPECT_FALSE(HasBadge("早睡早起"));
}

TEST_F(SignePageTest, HidingAHabitRemovesItsTileAndKeepsItsCounts) {
    Enter();
    CheckIn("日行一善");
    page->EnterSettingPg();
    app.Run(0.3);
    ASSERT_TRUE(page->SettingPg->Visible());
    // The settings list always shows all nine, marked.
    for (const auto& habit : Models::SignDataModel::Habits()) {
        EXPECT_TRUE(page->SettingGrid->Find(habit + "/Card/Mark")->ActiveSelf()) << habit;
    }
    app.TapCentre(*page->SettingGrid->Find("日行一善/Card"));
    EXPECT_FALSE(page->SettingGrid->Find("日行一善/Card/Mark")->ActiveSelf());
    EXPECT_FALSE(SignData::SignSettingItemStatus["日行一善"]) << "saved at once";
    page->HandleEscape();
    // The open flag falls at once, while the sub-page gets 0.3 of run time before its visibility
    // is read.
    EXPECT_FALSE(page->IsSettingOpen());
    app.Run(0.3);
    EXPECT_FALSE(page->SettingPg->Visible());
    EXPECT_EQ(Tile("日行一善"), nullptr);
    EXPECT_EQ(ShownHabits().size(), 8u);

    // Still hidden after a new start, with its count kept; shown again, it comes back with it.
    Reenter();
    EXPECT_EQ(Tile("日行一善"), nullptr);
    page->EnterSettingPg();
    app.Run(0.3);
    EXPECT_FALSE(page->SettingGrid->Find("日行一善/Card/Mark")->ActiveSelf());
    app.TapCentre(*page->SettingGrid->Find("日行一善/Card"));
    page->BackToSign();
    app.Run(0.3);
    ASSERT_NE(Tile("日行一善"), nullptr);
    // It is still the same day, so the habit returns as done, with the one day it had before it
    // was hidden.
    EXPECT_EQ(State("日行一善"), "已坚持1天");
}

TEST_F(SignePageTest, BackClosesTheOpenPartFirstThenGoesHome) {
    Enter();
    page->ShowRule();
    app.Run(0.3);
    EXPECT_TRUE(page->RulePg->Visible());
    // A tap beside the window closes it and does not reach the grid below.
    TapTile("做计划");
    // The count still at 0 shows that the tile did not get the tap.
    EXPECT_EQ(SignData::SignCount, 0);
    EXPECT_FALSE(page->IsRuleOpen());
    page->ShowRule();
    app.Run(0.3);
    page->HandleEscape();
    EXPECT_FALSE(page->RulePg->Visible()) << "the rule window closes at once";
    EXPECT_EQ(router.CurrentPageName, ViewPageEnum::Sign);

    CheckIn("做计划");
    // The habit is done at this point: the first tap takes it back, the second checks it in again
    // and so reopens the success window.
    TapTile("做计划");
    TapTile("做计划");
    ASSERT_TRUE(page->IsSuccessOpen());
    page->HandleEscape();
    EXPECT_FALSE(page->IsSuccessOpen());
    EXPECT_EQ(router.CurrentPageName, ViewPageEnum::Sign);

    page->EnterSettingPg();
    // Called with no frame after the opening, so Escape has to work while the sub-page is still
    // coming in.
    page->HandleEscape();
    EXPECT_FALSE(page->IsSettingOpen());
    EXPECT_EQ(router.CurrentPageName, ViewPageEnum::Sign);
    // Nothing is open over the page any more, so this Escape leaves the page itself.
    page->HandleEscape();
    EXPECT_EQ(router.CurrentPageName, ViewPageEnum::Home);
    EXPECT_FALSE(page->root->Visible());
}

TEST_F(SignePageTest, TheRulesHangTheirNumbersAndEndNoItemOnALoneWord) {
    Enter();
    page->ShowRule();
    app.Run(0.3);
    EXPECT_EQ(kelto::testing::ShortParagraphEnds(*page->RulePg), std::vector<std::string>{});
    const ui::Node& text = *page->RulePg->Find("Card/Text");
    // Lays the text out once more with the label's own style and width to get at its Pango layout.
    // A negative indent in Pango is a hanging one: the first line starts further left than those
    // after it.
    const ui::TextLayout layout(text.Get<ui::Text>()->Value(), text.Get<ui::Text>()->Style(),
                                text.RectSize().x);
    EXPECT_LT(pango_layout_get_indent(layout.Layout()), 0)
        << "continued lines start under the text";
}

TEST_F(SignePageTest, ASwipeToTheRightGoesBackAndAVerticalOneScrolls) {
    Enter();
    const ui::Vec2 centre = page->SignList->WorldRect().Center();
    app.Swipe(centre, centre + ui::Vec2{0, -300});
    app.Run(1);
    EXPECT_EQ(router.CurrentPageName, ViewPageEnum::Sign) << "pulling the grid up is no swipe back";
    app.Swipe(centre, centre + ui::Vec2{-300, 0});
    EXPECT_EQ(router.CurrentPageName, ViewPageEnum::Sign) << "to the left is no way back";
    // Over the settings sub-page the swipe leaves the sub-page only.
    page->EnterSettingPg();
    app.Run(0.3);
    // 400 to the right and 10 off the level: a slight slant still counts as a swipe to the right.
    app.Swipe({200, 1200}, {600, 1210});
    EXPECT_FALSE(page->IsSettingOpen());
    EXPECT_EQ(router.CurrentPageName, ViewPageEnum::Sign);
    app.Run(0.3);
    // Starts on the header this time, with no sub-page open, so the swipe leads home.
    const ui::Vec2 header = page->Header->WorldRect().Center();
    app.Swipe(header, header + ui::Vec2{300, 10});
    EXPECT_EQ(router.CurrentPageName, ViewPageEnum::Home);
}

TEST_F(SignePageTest, TheHeaderFollowsTheListOnlyPastItsFirst150) {
    // The values fit the scroll position less 150, kept between 0 and 150: 200 gives 50, 900 is
    // cut to 150, and a list pulled beyond its top gives 0.
    EXPECT_EQ(SignePageCtrl::HeaderLift(0), 0);
    EXPECT_EQ(SignePageCtrl::HeaderLift(150), 0);
    EXPECT_EQ(SignePageCtrl::HeaderLift(200), 50);
    EXPECT_EQ(SignePageCtrl::HeaderLift(900), 150);
    EXPECT_EQ(SignePageCtrl::HeaderLift(-200), 0);

    Enter();
    const float rest = page->Header->AnchoredPosition().y;
    auto& list = *page->SignList->Get<ui::RecyclingList>();
    auto& events = app.Canvas().Events();
    const ui::Vec2 start = page->SignList->WorldRect().Center();
    events.PointerDown(start);
    // Twenty steps of 40 make a drag of 800, with a frame after each so the list and the header
    // can follow. The pointer stays down until both have been read.
    for (int i = 1; i <= 20; ++i) {
        events.PointerMove(start + ui::Vec2{0, -40.0f * i});
        app.Frame();
    }
    // Up to 150 the lift is 0, and the comparison below would prove nothing.
    ASSERT_GT(list.ScrollPosition(), 150);
    EXPECT_FLOAT_EQ(page->Header->AnchoredPosition().y,
                    rest + SignePageCtrl::HeaderLift(list.ScrollPosition()));
    events.PointerUp(start + ui::Vec2{0, -800});
    app.Run(2);
    EXPECT_FLOAT_EQ(page->Header->AnchoredPosition().y, rest) << "back in its place with the list";
}

// A name from the file of any length keeps to its tile: one line, as tall as a short name's.
TEST_F(SignePageTest, AVeryLongHabitNameStaysInsideItsTile) {
    std::string name;
    // Five characters of three UTF-8 bytes a thousand times over: 15000 bytes, so the label's
    // value must stay below 1500.
    for (int i = 0; i < 1000; ++i) name += "早起喝水吧";
    // Three hidden, so its tile is on the grid's last row in view.
    for (const char* hidden : {"读书", "散步", "运动"}) SignData::SetChoice(hidden, false);
    SignData::SetChoice(name, true);
    SignData::SetDaycount(name, 3);
    SignData::SaveData();
    Reenter();
    ui::Node* tile = Tile(name);
    ASSERT_NE(tile, nullptr);
    const ui::Node* label = tile->Find("Card/Name");
    const auto& text = *label->Get<ui::Text>();
    const ui::Node* shortLabel = Tile("吃早餐")->Find("Card/Name");
    // Equal preferred heights show that the long name has not wrapped to a second line.
    EXPECT_FLOAT_EQ(text.PreferredHeight(), shortLabel->Get<ui::Text>()->PreferredHeight());
    EXPECT_FLOAT_EQ(label->RectSize().x, shortLabel->RectSize().x);
    EXPECT_LT(text.Value().size(), name.size() / 10) << "only the start is laid out";
    // Three days are on record but none is for today, so the tile does not show the habit as done.
    EXPECT_EQ(State(name), "今日未打卡");
}

TEST_F(SignePageTest, AnUnreadableFileIsBackedUpAndTheUserIsToldOnce) {
    // The bad file has to be in place before the first entry, which is when the data is read.
    std::filesystem::create_directories(GameInfo::TEXT_PATH());
    engine::WriteFileAtomically(GameInfo::SIGN_DATA_PATH(), "not a check-in file", false);
    Enter();
    EXPECT_TRUE(app.ShowsText("打卡记录无法读取，已备份原文件并重新开始"));
    EXPECT_EQ(Level(), "LV1");
    EXPECT_EQ(ShownHabits().size(), 9u);
    ASSERT_TRUE(SignData::LastBackup().has_value());
    EXPECT_EQ(engine::ReadFileBytes(*SignData::LastBackup()), "not a check-in file");
    app.Run(4);
    EXPECT_FALSE(app.ShowsText("打卡记录无法读取"));
    // Unlike Reenter this keeps SignData, so it is a second visit within the same run of the app.
    router.JumpTo(ViewPageEnum::Home);
    Enter();
    EXPECT_FALSE(app.ShowsText("打卡记录无法读取")) << "told once";
}

}  // namespace
}  // namespace KeltoProject::UiViews::Sign
