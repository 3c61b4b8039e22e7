/*
 * Feeds activities to the Notification panel and checks what comes out: its rows, flattened to one
 * line of text each, the look of its cells, its slide in and out, and the touches that add or
 * leave. Refresh turns the activities into rows, and the list shows one cell per row. The set-ups
 * here assign the callbacks first, then call Init, then Refresh. Row tests build a scene per case
 * because each needs its own clock or items; the others share a fixture that counts the callbacks.
 */
#include "src/views/schedule/Notification.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "src/views/pages/global/Look.h"
#include "src/views/schedule/OtherContentCellView.h"
#include "src/views/schedule/TodayContentCellView.h"
#include "tests/src/views/ViewsScene.h"

namespace KeltoProject::UiViews::Schedule {
namespace {

using engine::DateTime;
using engine::DateTimeKind;

DateTime At(int month, int day, int hour, int minute) {
    return DateTime(2025, month, day, hour, minute, 0, DateTimeKind::Local);
}

// Being finished is not a flag but an entry in FinishSet, keyed by the timestamp of the due time.
// Deadline therefore has to be set before the insert, or the entry would stand for another time.
Models::ActivityPtr Item(const std::string& name, DateTime due, bool finished = false) {
    auto act = std::make_shared<Models::ActivityData>();
    act->Name = name;
    act->Deadline = due;
    if (finished) act->FinishSet.insert(act->DDLTimeStamp());
    return act;
}

// A row in a line: what the panel shows of it.
std::string Describe(const Data& row) {
    // The row types have different fields, so the branches must be if constexpr: only the one
    // matching T is compiled for it. The last branch takes whatever is left, so a new row type
    // would read as "all empty" until it gets its own.
    return std::visit(
        [](const auto& item) -> std::string {
            using T = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<T, TitleItem>) {
                return "title " + item.Title + (item.OnClickAdd ? " +" : "");
            } else if constexpr (std::is_same_v<T, TodayContentItem>) {
                return fmt::format("today {} {}{}{}", item.Time, item.Content,
                                   item.isFinish ? " done" : "", item.IsLast ? " last" : "");
            } else if constexpr (std::is_same_v<T, OtherContentItem>) {
                return fmt::format("other {} {} {}{}", item.Content, item.DeadLine, item.Progress,
                                   item.IsLast ? " last" : "");
            } else if constexpr (std::is_same_v<T, MarginItem>) {
                return fmt::format("margin {}{}", item.Height, item.IsShowBorader ? " border" : "");
            } else if constexpr (std::is_same_v<T, EmptyContentItem>) {
                return "empty today";
            } else {
                return "all empty";
            }
        },
        row);
}

class NotificationTest : public ::testing::Test {
  protected:
    explicit NotificationTest(DateTime now = At(3, 5, 10, 30)) : app(now) {
        panel = &app.Scene().Add<Notification>(app.Root());
        panel->OnClickAdd = [this] { ++adds; };
        // Leaving is left to the owner: the callback has to hide the panel itself. The fixture
        // counts the request and then plays that part.
        panel->OnExit = [this] {
            ++exits;
            panel->Display(false);
        };
        panel->Init();
        app.Scene().Start();
    }

    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        for (const Data& row : panel->Rows()) out.push_back(Describe(row));
        return out;
    }
    template <class Cell>
    std::vector<Cell*> Cells() const {
        // Filters by the cell's real type, keeping the order of ActiveCells. Only rows that
        // currently have a view are found, not the whole list.
        std::vector<Cell*> out;
        for (auto* cell : panel->Scroller->ActiveCells()) {
            if (auto* c = dynamic_cast<Cell*>(cell)) out.push_back(c);
        }
        return out;
    }

    Testing::ViewsScene app;
    Notification* panel = nullptr;
    int adds = 0;
    int exits = 0;
};

// The rows of a list with nothing today and one item on a later day.
std::vector<std::string> OnlyLater(const std::string& row) {
    // The separators and titles are fixed, so a case gives just its last row. That string must
    // carry its own "last" mark, being the only item of its section.
    return {"title 今日提醒 +", "empty today", "margin 200 border", "title 更多事项", "margin 70",
            row};
}

struct RowsCase {
    const char* name;
    DateTime now;
    std::vector<std::pair<std::string, DateTime>> items;
    std::vector<std::string> rows;
};

// Not built on NotificationTest, whose scene gets its clock in the constructor; here the time is
// part of the case and is known only inside the test body.
class NotificationRowsTest : public ::testing::TestWithParam<RowsCase> {};

TEST_P(NotificationRowsTest, RowsFollowTheItems) {
    const RowsCase& c = GetParam();
    Testing::ViewsScene app(c.now);
    auto& panel = app.Scene().Add<Notification>(app.Root());
    // Does nothing when called, but has to be set: the first title row reads "今日提醒 +" only if it
    // carries an add callback, and the expected rows include the plus.
    panel.OnClickAdd = [] {};
    panel.Init();
    std::vector<Models::ActivityPtr> items;
    // Items go in as the case lists them, in some cases out of time order, so sorting is the
    // panel's work.
    for (const auto& [name, due] : c.items) items.push_back(Item(name, due));
    panel.Refresh(items);
    std::vector<std::string> rows;
    for (const Data& row : panel.Rows()) rows.push_back(Describe(row));
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(panel.Scroller->NumberOfCells(), static_cast<int>(c.rows.size()));
}

// Today's section is padded to the height of three rows: one item is followed by two margins of
// 125, two items by one, three by none. Later items show the time left: within 24 hours as hours
// or minutes, even when they fall tomorrow, then 明天, 后天 and a count of days. 01:00 seen at 23:00
// reads 还剩2小时, while 26 hours ahead reads 明天. In JustUnderAnHour, 59 minutes 40 seconds round up
// to 60 and so read as one hour.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotificationRowsTest,
    ::testing::Values(
        RowsCase{"NoItems", At(3, 5, 10, 30), {}, {"title 今日提醒 +", "margin 306", "all empty"}},
        RowsCase{
            "OneTodayAt0930",
            At(3, 5, 10, 30),
            {{"晨跑", At(3, 5, 9, 30)}},
            {"title 今日提醒 +", "margin 50", "today 09:30 晨跑 last", "margin 125", "margin 125"}},
        RowsCase{
            "NoneTodayTwoLater",
            At(3, 5, 10, 30),
            {{"交报告", At(3, 10, 18, 0)}, {"看牙", At(3, 7, 9, 0)}},
            {"title 今日提醒 +", "empty today", "margin 200 border", "title 更多事项", "margin 70",
             "other 看牙 3月7日 09:00 后天", "other 交报告 3月10日 18:00 还剩5天 last"}},
        RowsCase{"TomorrowAt0100SeenAt2300",
                 At(3, 5, 23, 0),
                 {{"赶车", At(3, 6, 1, 0)}},
                 OnlyLater("other 赶车 3月6日 01:00 还剩2小时 last")},
        // Under a day the time left is rounded to the nearest hour, under an hour shown in
        // minutes (rounded up: a future item never reads as 0).
        RowsCase{"TomorrowHalfAnHourAway",
                 At(3, 5, 23, 45),
                 {{"夜班", At(3, 6, 0, 15)}},
                 OnlyLater("other 夜班 3月6日 00:15 还剩30分钟 last")},
        RowsCase{"OneHourFiftyNineAway",
                 At(3, 5, 22, 30),
                 {{"赶车", At(3, 6, 0, 29)}},
                 OnlyLater("other 赶车 3月6日 00:29 还剩2小时 last")},
        RowsCase{"OneHourTwentyAway",
                 At(3, 5, 23, 10),
                 {{"赶车", At(3, 6, 0, 30)}},
                 OnlyLater("other 赶车 3月6日 00:30 还剩1小时 last")},
        RowsCase{"SecondsBeforeMidnight",
                 DateTime(2025, 3, 5, 23, 59, 30, DateTimeKind::Local),
                 {{"跨年", At(3, 6, 0, 0)}},
                 OnlyLater("other 跨年 3月6日 00:00 还剩1分钟 last")},
        RowsCase{"JustUnderAnHour",
                 DateTime(2025, 3, 5, 23, 30, 20, DateTimeKind::Local),
                 {{"夜班", At(3, 6, 0, 30)}},
                 OnlyLater("other 夜班 3月6日 00:30 还剩1小时 last")},
        RowsCase{"TwentySixHoursAhead",
                 At(3, 5, 10, 30),
                 {{"开会", At(3, 6, 12, 30)}},
                 OnlyLater("other 开会 3月6日 12:30 明天 last")},
        // Sorted by time; three or more today rows need no filler.
        RowsCase{"ThreeTodaySortedNoFiller",
                 At(3, 5, 8, 0),
                 {{"午饭", At(3, 5, 12, 0)}, {"早会", At(3, 5, 9, 0)}, {"晚课", At(3, 5, 19, 0)}},
                 {"title 今日提醒 +", "margin 50", "today 09:00 早会", "today 12:00 午饭",
                  "today 19:00 晚课 last"}},
        RowsCase{"TodayAndLater",
                 At(3, 5, 8, 0),
                 {{"复诊", At(4, 1, 8, 0)}, {"早会", At(3, 5, 9, 0)}, {"买菜", At(3, 5, 17, 30)}},
                 {"title 今日提醒 +", "margin 50", "today 09:00 早会", "today 17:30 买菜 last",
                  "margin 125", "margin 200 border", "title 更多事项", "margin 70",
                  "other 复诊 4月1日 08:00 还剩27天 last"}},
        // The same day of another year is another day.
        RowsCase{"SameDayNextYear",
                 At(3, 5, 8, 0),
                 {{"纪念日", DateTime(2026, 3, 5, 9, 0, 0, DateTimeKind::Local)}},
                 OnlyLater("other 纪念日 2026年3月5日 09:00 还剩365天 last")}),
    [](const auto& info) { return std::string(info.param.name); });

// The occurrences of one repeating item, as the store hands them out day by day: copies that
// share the item's key and rule.
std::vector<Models::ActivityPtr> Occurrences(const std::string& name, Models::RepeatStatus rule,
                                             std::vector<DateTime> dues) {
    std::vector<Models::ActivityPtr> out;
    for (const DateTime& due : dues) {
        auto act = Item(name, due);
        // The occurrences are separate objects with their own due times; the shared LocalId is
        // what ties them together. It is built from the name, so two rules under one name would
        // count as the same item.
        act->LocalId = "id-" + name;
        act->RRuleType = rule;
        out.push_back(act);
    }
    return out;
}

struct RepeatsCase {
    const char* name;
    std::vector<Models::ActivityPtr> items;
    std::vector<std::string> rows;
};

class NotificationRepeatsTest : public ::testing::TestWithParam<RepeatsCase> {};

// A repeating item is one row, however many of its days the list covers: today's row when it
// falls today, else one row under 更多事项 that names the rule and the time.
TEST_P(NotificationRepeatsTest, ARepeatingItemIsOneRow) {
    const RepeatsCase& c = GetParam();
    Testing::ViewsScene app(At(3, 5, 10, 30));
    auto& panel = app.Scene().Add<Notification>(app.Root());
    panel.OnClickAdd = [] {};
    panel.Init();
    panel.Refresh(c.items);
    std::vector<std::string> rows;
    for (const Data& row : panel.Rows()) rows.push_back(Describe(row));
    EXPECT_EQ(rows, c.rows);
}

// Appends the lists in the order given, without sorting; the result shares its activities with
// them.
std::vector<Models::ActivityPtr> Join(std::vector<std::vector<Models::ActivityPtr>> lists) {
    std::vector<Models::ActivityPtr> out;
    for (auto& list : lists) out.insert(out.end(), list.begin(), list.end());
    return out;
}

using Models::RepeatStatus;

// The earliest occurrence decides place and countdown: 吃药 from 6 March 09:30, seen on 5 March at
// 10:30, is 23 hours away. The date gives way to the rule, with the weekday or day of month taken
// from the due time: 7 March 2025 is a Friday, hence 每周五. An occurrence today takes the item into
// today's section and drops its later days.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotificationRepeatsTest,
    ::testing::Values(
        RepeatsCase{"DailyFromTodayStaysInToday",
                    Occurrences("吃药", RepeatStatus::EveryDay,
                                {At(3, 5, 21, 0), At(3, 6, 21, 0), At(3, 7, 21, 0), At(3, 8, 21, 0)}),
                    {"title 今日提醒 +", "margin 50", "today 21:00 吃药 last", "margin 125",
                     "margin 125"}},
        RepeatsCase{"DailyFromTomorrow",
                    Occurrences("吃药", RepeatStatus::EveryDay,
                                {At(3, 6, 9, 30), At(3, 7, 9, 30), At(3, 8, 9, 30)}),
                    OnlyLater("other 吃药 每天 09:30 还剩23小时 last")},
        RepeatsCase{"WeeklyNamesItsDay",
                    Occurrences("周会", RepeatStatus::EveryWeek, {At(3, 7, 9, 30), At(3, 14, 9, 30)}),
                    OnlyLater("other 周会 每周五 09:30 后天 last")},
        RepeatsCase{"MonthlyNamesItsDate",
                    Occurrences("交房租", RepeatStatus::EveryMonth, {At(3, 10, 8, 0), At(4, 10, 8, 0)}),
                    OnlyLater("other 交房租 每月10日 08:00 还剩5天 last")},
        // Single items of the same name stay apart; a repeat keeps its place by its first day.
        RepeatsCase{"AmongSingleItems",
                    Join({Occurrences("吃药", RepeatStatus::EveryDay,
                                      {At(3, 6, 9, 30), At(3, 7, 9, 30), At(3, 8, 9, 30)}),
                          {Item("看牙", At(3, 7, 9, 0)), Item("看牙", At(3, 8, 9, 0))}}),
                    {"title 今日提醒 +", "empty today", "margin 200 border", "title 更多事项",
                     "margin 70", "other 吃药 每天 09:30 还剩23小时", "other 看牙 3月7日 09:00 后天",
                     "other 看牙 3月8日 09:00 还剩3天 last"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotificationTest, FinishedTodayRowsAreGreyedWithTheFinishedMark) {
    panel->Refresh({Item("早会", At(3, 5, 9, 0), true), Item("午饭", At(3, 5, 12, 0))});
    const auto cells = Cells<TodayContentCellView>();
    ASSERT_EQ(cells.size(), 2u);
    const auto colours = [](const TodayContentCellView& c) {
        return std::pair{c.Time->Get<engine::ui::Text>()->Style().color,
                         c.Content->Get<engine::ui::Text>()->Style().color};
    };
    const TodayContentCellView& done = *cells[0];
    EXPECT_TRUE(done.FinishIcon->ActiveSelf());
    EXPECT_FALSE(done.UnFinishIcon->ActiveSelf());
    EXPECT_EQ(colours(done), std::pair(done.FinishTextColor, done.FinishTextColor));
    // The pair above only compares the cell with its own field; this ties that field to the shared
    // palette.
    EXPECT_EQ(done.FinishTextColor, Look::FinishedOnCard.ink);
    EXPECT_TRUE(done.Line->ActiveSelf());

    const TodayContentCellView& open = *cells[1];
    EXPECT_FALSE(open.FinishIcon->ActiveSelf());
    EXPECT_TRUE(open.UnFinishIcon->ActiveSelf());
    EXPECT_EQ(colours(open), std::pair(open.UnFinishTextColor, open.UnFinishTextColor));
    // The last row has no separators.
    EXPECT_FALSE(open.Line->ActiveSelf());
    EXPECT_FALSE(open.FinishLine->ActiveSelf());

    // A recycled view shows its new row's state, not the old one's.
    panel->Refresh({Item("早会", At(3, 5, 9, 0)), Item("午饭", At(3, 5, 12, 0), true)});
    // Cells are fetched again, since the list may have given the old views to other rows. Both
    // states are swapped, so a leftover from either row would show.
    const auto again = Cells<TodayContentCellView>();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_TRUE(again[0]->UnFinishIcon->ActiveSelf());
    EXPECT_TRUE(again[1]->FinishIcon->ActiveSelf());
    EXPECT_EQ(again[1]->Content->Get<engine::ui::Text>()->Style().color, again[1]->FinishTextColor);
}

TEST_F(NotificationTest, LongNamesAreCutWithAnEllipsis) {
    const std::string longName(60, 'W');
    panel->Refresh({Item(longName, At(3, 5, 12, 0)), Item(longName, At(3, 8, 12, 0))});
    app.Run(2 * Testing::ViewsScene::kFrame);
    const auto today = Cells<TodayContentCellView>();
    const auto other = Cells<OtherContentCellView>();
    ASSERT_EQ(today.size(), 1u);
    ASSERT_EQ(other.size(), 1u);
    // The name is plain ASCII, one byte a letter, and the ellipsis takes three. To come out
    // shorter than 60 bytes, the label must have lost at least four letters, not just had its end
    // replaced.
    for (const engine::ui::Node* content : {today[0]->Content, other[0]->Content}) {
        const std::string& shown = content->Get<engine::ui::Text>()->Value();
        EXPECT_LT(shown.size(), longName.size()) << shown;
        EXPECT_TRUE(shown.ends_with("\u2026")) << shown;
    }
    // The cell keeps the full name beside the cut label, so the cut touches only what is drawn.
    EXPECT_EQ(today[0]->textStr, longName);

    panel->Refresh({Item("短", At(3, 5, 12, 0))});
    app.Frame();
    // at(0) throws if no cell is found. The short name must come back whole, without the earlier
    // ellipsis.
    EXPECT_EQ(Cells<TodayContentCellView>().at(0)->Content->Get<engine::ui::Text>()->Value(), "短");
}

TEST_F(NotificationTest, OnlyTheFirstTitleOffersToAdd) {
    panel->Refresh({Item("看牙", At(3, 7, 9, 0))});
    panel->Display(true);
    app.Run(0.3);
    engine::ui::Node* first = nullptr;
    engine::ui::Node* second = nullptr;
    // The conditional picks which pointer to assign: the first title found fills first, and a
    // later one goes to second. Other row types are skipped by identifier, and the ASSERT below
    // guards against a missing title.
    for (auto* cell : panel->Scroller->ActiveCells()) {
        if (cell->Identifier() != "TitleCellView") continue;
        (first ? second : first) = &cell->GetNode();
    }
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(second->Find("AddBtn")->ActiveSelf());
    app.TapCentre(*first->Find("AddBtn"));
    EXPECT_EQ(adds, 1);
}

TEST_F(NotificationTest, ShowSlidesUpOverTheDimmedPageAndHideSlidesAway) {
    panel->Refresh({});
    EXPECT_FALSE(panel->root->Visible());
    panel->Display(true);
    app.Run(0.3);
    EXPECT_TRUE(panel->root->Visible());
    EXPECT_EQ(panel->Frame->AnchoredPosition(), panel->OpenPos);
    EXPECT_FLOAT_EQ(panel->Mask->Group().Alpha(), 0.76f);
    EXPECT_TRUE(app.ShowsText("今日提醒"));

    panel->Display(false);
    // Checked without running a frame: the dimming goes at once, while the frame still has to
    // slide, so the root must stay visible until then.
    EXPECT_FLOAT_EQ(panel->Mask->Group().Alpha(), 0);
    EXPECT_TRUE(panel->root->Visible());  // still sliding
    app.Run(0.3);
    EXPECT_EQ(panel->Frame->AnchoredPosition(), panel->ClosePos);
    // The root is hidden only once the slide has ended; hiding it earlier would cut the movement
    // short.
    EXPECT_FALSE(panel->root->Visible());
    EXPECT_FALSE(app.ShowsText("今日提醒"));
}

TEST_F(NotificationTest, DraggingTheHandleDownClosesAndUpDoesNot) {
    panel->Refresh({});
    panel->Display(true);
    app.Run(0.3);
    // Taken after the opening slide, when the handle is at rest. The second swipe uses the same
    // point, which relies on the upward one leaving the panel open and in place.
    const engine::ui::Vec2 handle = panel->CollapseArea->WorldRect().Center();

    app.Swipe(handle, handle + engine::ui::Vec2{0, -60});
    EXPECT_EQ(exits, 0);
    // Barely past the drag threshold still counts.
    app.Swipe(handle, handle + engine::ui::Vec2{0, 14});
    EXPECT_EQ(exits, 1);
}

TEST_F(NotificationTest, ExitButtonAndMaskLeaveThroughOnExit) {
    panel->Refresh({});
    panel->Display(true);
    app.Run(0.3);
    app.TapCentre(*panel->CollapseArea->Find("BtnExit"));
    EXPECT_EQ(exits, 1);
    // The exit above made the fixture hide the panel, so it is shown again and given time to slide
    // in before the mask is tapped.
    panel->Display(true);
    app.Run(0.3);
    app.Tap({540, 100});  // above the panel: the dimmed page
    EXPECT_EQ(exits, 2);
}

TEST_F(NotificationTest, HiddenPanelTakesNoTouches) {
    panel->Refresh({});
    app.Run(0.1);
    // Display has not been called, so the panel is still hidden. The two taps land where an open
    // panel would have its mask and its body; neither may reach a callback.
    app.Tap({540, 100});
    app.Tap({540, 1800});
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(adds, 0);
}

}  // namespace
}  // namespace KeltoProject::UiViews::Schedule
