/*
 * Drives the schedule page in a scripted scene and checks the month grid, the fold, the titles,
 * the cards and the add button against fixed dates. A test opens the page, acts on it through its
 * handlers, pointer taps, swipes or keys, and then reads back labels, colours, positions and
 * cards. Where a step starts an animation or changes the cards, the scene as a rule runs for a few
 * tenths of a second first. The same buttons step by a day while the page is folded and by a month
 * while it is unfolded, so the fold decides what most of the stepping tests expect.
 */
#include "src/views/schedule/SchedulePage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RecyclingList.h"
#include "src/core/Main.h"
#include "src/views/schedule/Calendar.h"
#include "src/views/schedule/CardScroller.h"
#include "src/views/schedule/DayItemView.h"
#include "src/views/schedule/EmptyShow.h"
#include "tests/src/views/schedule/SchedulePageScene.h"

namespace KeltoProject::UiViews::Schedule {
namespace {

using Testing::Local;
using Testing::SchedulePageScene;
namespace ui = engine::ui;

class SchedulePageTest : public ::testing::Test {
  protected:
    // The time is what the scene's clock shows at the start. 5 March 2025 is a Wednesday, which
    // the test of the weekly dots counts on.
    explicit SchedulePageTest(engine::DateTime now = Local(2025, 3, 5, 10, 30)) : app(now) {}

    Calendar& Cal() { return *app.page->calendar; }
    // Days count from 1 and the list leaves out the leading blanks, so day 5 is entry 4 whatever
    // weekday the month starts on. A day outside the month makes at() throw instead of reading
    // past the end.
    DayItemView& Cell(int day) { return *Cal().DayItemViews().at(static_cast<size_t>(day - 1)); }
    std::string Tips(int day) { return Cell(day).Tips->Get<ui::Text>()->Value(); }
    std::string Number(int day) { return Cell(day).Day->Get<ui::Text>()->Value(); }
    bool Dot(int day) { return Cell(day).HasPlanPoint->ActiveSelf(); }
    std::vector<int> Dots() {
        std::vector<int> out;
        for (size_t i = 0; i < Cal().DayItemViews().size(); ++i) {
            // Cells are visited in order, so the result is sorted and can be compared with a
            // literal list.
            if (Dot(static_cast<int>(i) + 1)) out.push_back(static_cast<int>(i) + 1);
        }
        return out;
    }
    // The days drawn as selected.
    std::vector<int> SelectedDays() {
        std::vector<int> out;
        for (DayItemView* view : Cal().DayItemViews()) {
            // Selection is read from what is drawn and not from the page's chosen date, so a cell
            // that kept its highlight by mistake shows up as an extra day.
            if (view->SelectedImg->Get<ui::Image>()->GetColor().a > 0.5f)
                out.push_back(view->DayValue);
        }
        return out;
    }
    void ShowMonth(int year, int month) {
        // Writes the month straight into the calendar and rebuilds it, without stepping through
        // the months between. Surplus cells are destroyed on the way, so references taken from
        // Cell() must be fetched again afterwards.
        Cal().year = year;
        Cal().month = month;
        Cal().Reload(-1, nullptr);
    }
    // What a tap on the cell does; folded, the grid lies under the title bar.
    void TapDay(int day) { Cell(day).Btn->Get<ui::Button>()->OnClick(); }
    void Unfold() {
        // This call toggles the fold, so Unfold() must start from a folded page; on an unfolded
        // one it would fold. The 0.3 seconds let the slide reach its end.
        app.page->BtnTopPullArea();
        app.Run(0.3);
    }
    static ui::PointerEvent At(float x, float y) {
        ui::PointerEvent ev;
        ev.position = {x, y};
        return ev;
    }

    // The test framework builds a new fixture for each test, so clock, stored items and page state
    // do not carry over from one test to the next.
    SchedulePageScene app;
};

TEST_F(SchedulePageTest, TheGridHoldsTheBlanksAndTheDaysOnly) {
    app.Open();
    struct Case {
        // The field lead counts the blank cells before the 1st, with weeks starting on Sunday.
        // August 2025 starts on a Friday: 5 blanks and 31 days make 36 cells, which need 6 rows.
        // September gives 1 + 30 = 31 cells in 5 rows.
        int year, month, lead, rows;
    };
    // February 2026 starts on a Sunday and fills four rows; August 2025 starts on a Friday.
    for (const Case& c :
         {Case{2026, 2, 0, 4}, Case{2025, 8, 5, 6}, Case{2025, 9, 1, 5}, Case{2026, 2, 0, 4}}) {
        // The cases run on one calendar: the grid grows from 28 cells to 36 and shrinks to 31 and
        // 28 again, so cells are both added and removed. Repeating the first month shows that
        // nothing of a larger one stays behind.
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month);
        ShowMonth(c.year, c.month);
        const int days = engine::DateTime::DaysInMonth(c.year, c.month);
        EXPECT_EQ(Cal().FirstDayIndex(), c.lead);
        EXPECT_EQ(Cal().CellCount(), c.lead + days) << "no trailing blanks";
        EXPECT_EQ(Cal().Main->ChildCount(), static_cast<size_t>(c.lead + days));
        EXPECT_EQ(Cal().Rows(), c.rows);
        EXPECT_EQ(Cal().DayItemViews().size(), static_cast<size_t>(days));
        EXPECT_EQ(Cal().DayItemViews().front()->Root().Name(), "1");
        // There is a space of 8 between two rows and 6 more in all: six rows give 8 * 5 = 40, plus
        // six cell heights, plus 6.
        const float mainH = 8.0f * (c.rows - 1) + Calendar::CellHeight * c.rows + 6;
        EXPECT_FLOAT_EQ(Cal().GetCalendarMainHeight(), mainH);
        // Anchored positions count y upwards, so something that hangs below the grid has a
        // negative y. Pointer positions and world rectangles count downwards.
        EXPECT_FLOAT_EQ(Cal().Bottom->AnchoredPosition().y, -(mainH + Cal().GetWeekTitleHeight()));
    }
    EXPECT_EQ(Cal().TempStore->ChildCount(), 0u) << "surplus cells are destroyed";
}

TEST_F(SchedulePageTest, CellsShowFestivalsLunarMonthsAndLunarDays) {
    app.Open();
    ShowMonth(2026, 2);
    // The lunar new year falls on 17 February 2026. The eve and the day itself show their festival
    // names in place of the lunar day, and the 18th is back to the plain count.
    EXPECT_EQ(Tips(16), "除夕");
    EXPECT_EQ(Tips(17), "春节");
    EXPECT_EQ(Tips(18), "初二");
    ShowMonth(2025, 2);
    EXPECT_EQ(Tips(27), "三十");
    EXPECT_EQ(Tips(28), "二月") << "the 1st of a lunar month names the month";
    ShowMonth(2025, 12);
    // A solar term, which follows the sun and not the lunar month, also takes the place of the
    // lunar day.
    EXPECT_EQ(Tips(21), "冬至");

    // Festivals and solar terms are set in the accent, ordinary lunar days are not; chosen
    // and left again, a festival goes back to the accent.
    ShowMonth(2026, 2);
    // Taken from the cell rather than written out, so a change of theme does not break the test.
    // The next check rules out that both colours are the same, which would let the others pass
    // without proving anything.
    const ui::Color festival = Cell(16).FestivalTipsColor;
    EXPECT_NE(festival, Cell(16).unSelectedTipsColor);
    EXPECT_EQ(Cell(16).Tips->Get<ui::Text>()->Style().color, festival);
    EXPECT_EQ(Cell(17).Tips->Get<ui::Text>()->Style().color, festival);
    EXPECT_EQ(Cell(18).Tips->Get<ui::Text>()->Style().color, Cell(18).unSelectedTipsColor);
    Cell(16).SetSelect(true);
    Cell(16).SetSelect(false);
    EXPECT_EQ(Cell(16).Tips->Get<ui::Text>()->Style().color, festival);
    ShowMonth(2025, 12);
    EXPECT_EQ(Cell(21).Tips->Get<ui::Text>()->Style().color, festival) << "冬至";
}

TEST_F(SchedulePageTest, TodayIsMarkedAndKeepsTheAccentWhenDeselected) {
    app.Open();
    DayItemView& today = Cell(5);
    EXPECT_EQ(Number(5), "今");
    EXPECT_TRUE(today.TodayTag->ActiveSelf());
    EXPECT_EQ(Number(6), "6");
    EXPECT_FALSE(Cell(6).TodayTag->ActiveSelf());
    EXPECT_EQ(SelectedDays(), std::vector<int>{5});

    // TapCentre sends a pointer to the cell's place on screen, where the title bar lies over it
    // while the page is folded.
    Unfold();
    app.TapCentre(*Cell(12).Btn);
    app.Run(0.3);
    EXPECT_EQ(SelectedDays(), std::vector<int>{12});
    EXPECT_EQ(today.Day->Get<ui::Text>()->Style().color, today.unSelectedPointColor);
    EXPECT_EQ(Cell(12).Day->Get<ui::Text>()->Style().color, today.SelectedColor);
    // A tapped day is compared whole, at midnight. For the return to today further down only the
    // date counts.
    EXPECT_EQ(app.page->SelectDate(), Local(2025, 3, 12));

    // Away to April and back: still "今", and chosen again, as today's month opens on today.
    app.page->BtnForward();
    EXPECT_EQ(SelectedDays(), std::vector<int>{1}) << "April opens on its 1st";
    app.page->BtnBack();
    EXPECT_EQ(Number(5), "今");
    EXPECT_EQ(SelectedDays(), std::vector<int>{5});
    EXPECT_EQ(app.page->SelectDate().Date(), Local(2025, 3, 5));
}

TEST_F(SchedulePageTest, DotsComeFromBothQueries) {
    // Only a weekly item on Wednesdays since February, and one-time items in and after March.
    app.Add("周会", Local(2025, 2, 12, 9), Models::RepeatStatus::EveryWeek);
    app.Open();
    EXPECT_EQ(Dots(), (std::vector<int>{5, 12, 19, 26})) << "from the repeating item alone";

    app.Add("看牙", Local(2025, 3, 20, 15));
    app.Add("四月的事", Local(2025, 4, 2, 8));
    // The items went into the store behind the page's back, so it has to ask again. The one for 2
    // April must not put a dot on the 2nd of March.
    app.page->RequestSchedule();
    EXPECT_EQ(Dots(), (std::vector<int>{5, 12, 19, 20, 26}));
}

TEST_F(SchedulePageTest, SteppingOnFromDecemberWhileUnfolded) {
    // Set before opening, so that the page opens with 30 December as today.
    app.clock.Set(Local(2025, 12, 30, 9));
    app.Open();
    Unfold();
    // Added while December is shown and followed by no explicit request: the step into January has
    // to fetch the dots and cards by itself.
    app.Add("元旦", Local(2026, 1, 1, 10));
    app.page->BtnForward();
    EXPECT_EQ(app.page->Year(), 2026);
    EXPECT_EQ(app.page->Month(), 1);
    EXPECT_EQ(app.Title(), "2026年1月");
    EXPECT_EQ(SelectedDays(), std::vector<int>{1});
    EXPECT_EQ(Dots(), std::vector<int>{1});
    EXPECT_EQ(app.page->SelectDate(), Local(2026, 1, 1));
    app.Run(0.1);
    ASSERT_EQ(app.page->cardScroller->Items().size(), 1u) << "the cards of the 1st";

    app.page->BtnBack();
    EXPECT_EQ(app.Title(), "2025年12月");
    // December holds today, so coming back chooses the 30th and not the 1st.
    EXPECT_EQ(SelectedDays(), std::vector<int>{30});
    EXPECT_EQ(app.page->SelectDate().Date(), Local(2025, 12, 30));
}

TEST_F(SchedulePageTest, TheTodayButtonShowsAwayFromTodayAndGoesBack) {
    // Today has the only item, so an empty card list proves that the page is away and one card
    // proves that it is back.
    app.Add("今天的事", Local(2025, 3, 5, 12));
    app.Open();
    ui::Node& button = *app.page->TodayButton;
    EXPECT_FALSE(button.ActiveSelf()) << "on today";
    struct Case {
        const char* name;
        // The field unfold is the state wanted before stepping, and steps counts button presses,
        // negative for back. Three presses while folded lead to 8 March, two while unfolded to
        // May.
        bool unfold;
        int steps;
    };
    for (const Case c :
         {Case{"folded, three days on", false, 3}, Case{"unfolded, a month back", true, -1},
          Case{"unfolded, two months on", true, 2}}) {
        SCOPED_TRACE(c.name);
        // Toggles only when the wanted fold differs from the present one, since the page keeps its
        // fold from the case before: the second case unfolds it and the third finds it unfolded
        // already.
        if (c.unfold != !app.page->IsCollapse()) c.unfold ? Unfold() : app.page->BtnTopPullArea();
        app.Run(0.3);
        for (int i = 0; i < std::abs(c.steps); ++i)
            c.steps > 0 ? app.page->BtnForward() : app.page->BtnBack();
        app.Run(0.1);
        EXPECT_TRUE(button.ActiveSelf());
        EXPECT_TRUE(app.page->cardScroller->Items().empty());
        app.TapCentre(button);
        app.Run(0.1);
        EXPECT_FALSE(button.ActiveSelf());
        EXPECT_EQ(app.page->SelectDate().Date(), Local(2025, 3, 5));
        EXPECT_EQ(app.page->Month(), 3);
        EXPECT_EQ(SelectedDays(), std::vector<int>{5});
        EXPECT_EQ(app.page->IsCollapse(), !c.unfold) << "the fold stays as it was";
        ASSERT_EQ(app.page->cardScroller->Items().size(), 1u);
    }
}

TEST_F(SchedulePageTest, FoldedNextAndSwipesMoveTheDay) {
    app.Open();
    // Stored after the page was opened, so the card can only come from the query that the step to
    // the 6th makes.
    app.Add("明天的事", Local(2025, 3, 6, 9));
    app.page->BtnForward();
    EXPECT_EQ(app.Title(), "2025年3月6日");
    EXPECT_EQ(app.page->SelectDate(), Local(2025, 3, 6, 10, 30)) << "time of day kept";
    app.Run(0.1);
    ASSERT_EQ(app.page->cardScroller->Items().size(), 1u);

    // A swipe over the grid of more than 200 to the right goes back a day; 200 does nothing.
    auto start = At(700, 1000);
    auto end = At(900, 1000);
    Cal().OnDragStart(start);
    Cal().OnDragEnd(end);
    EXPECT_EQ(app.page->SelectDate().Day(), 6);
    // One unit more than before: 901 - 700 = 201 is beyond the limit, while the exact 200 above
    // left the 6th selected.
    end = At(901, 1000);
    Cal().OnDragStart(start);
    Cal().OnDragEnd(end);
    EXPECT_EQ(app.page->SelectDate().Day(), 5);
    app.Run(0.1);
    EXPECT_TRUE(app.page->cardScroller->Items().empty());
}

TEST_F(SchedulePageTest, UnfoldedSwipesStepTheMonthAndTheCardsFollow) {
    app.Add("今天的事", Local(2025, 3, 5, 12));
    app.Open();
    Unfold();
    // A swipe that starts on a cell reaches the grid.
    auto start = At(300, 900);
    // 501 - 300 = 201, just far enough. The page is unfolded, so the same swipe to the right that
    // goes back a day when folded goes back a month here.
    auto end = At(501, 900);
    Cell(10).OnDragStart(start);
    Cell(10).OnDragEnd(end);
    EXPECT_EQ(app.Title(), "2025年2月");
    app.Run(0.1);
    EXPECT_EQ(app.page->SelectDate(), Local(2025, 2, 1));
    EXPECT_EQ(SelectedDays(), std::vector<int>{1});
    EXPECT_TRUE(app.page->cardScroller->Items().empty()) << "the 1st of February has none";

    // To the left by 300 leads on to March, which holds today and therefore opens on the 5th and
    // not on the 1st.
    start = At(800, 900);
    end = At(500, 900);
    Cal().OnDragStart(start);
    Cal().OnDragEnd(end);
    EXPECT_EQ(app.Title(), "2025年3月");
    app.Run(0.1);
    EXPECT_EQ(SelectedDays(), std::vector<int>{5});
    ASSERT_EQ(app.page->cardScroller->Items().size(), 1u) << "today's cards again";
}

TEST_F(SchedulePageTest, ArrowKeysStepLikeTheButtons) {
    app.Open();
    auto& events = app.Canvas().Events();
    events.KeyDown(ui::Key::Right);
    events.KeyUp(ui::Key::Right);
    app.Frame();
    EXPECT_EQ(app.Title(), "2025年3月6日");
    Unfold();
    events.KeyDown(ui::Key::Left);
    events.KeyUp(ui::Key::Left);
    app.Frame();
    EXPECT_EQ(app.Title(), "2025年2月");
    // Hidden, the page leaves the keys alone.
    app.page->Display(false);
    // The page is still unfolded in February, so a key that got through would show January.
    events.KeyDown(ui::Key::Left);
    app.Frame();
    EXPECT_EQ(app.page->Month(), 2);
}

TEST_F(SchedulePageTest, FoldingMovesCalendarAndCardsToTheirPositions) {
    app.Open();
    const auto calendarY = [&] { return Cal().root->AnchoredPosition().y; };
    const auto cardY = [&] { return app.page->CardArea->AnchoredPosition().y; };
    // Both heights belong to the month and stay the same through the fold, so they are read once,
    // while the two positions are read anew at each call.
    const float mainH = Cal().GetCalendarMainHeight(), weekH = Cal().GetWeekTitleHeight();
    const float gap = app.page->Gap;

    EXPECT_TRUE(app.page->IsCollapse());
    // Folding lifts the calendar by the height of the grid and the week titles: from -256 to mainH
    // + weekH - 256. The cards move by the same amount, so the strip between them keeps its place
    // relative to both.
    EXPECT_FLOAT_EQ(calendarY(), mainH - 256 + weekH);
    EXPECT_FLOAT_EQ(cardY(), -(256 + 90 + gap));
    EXPECT_FALSE(app.page->TopPullArea->ActiveSelf());
    EXPECT_EQ(app.Title(), "2025年3月5日");
    EXPECT_FLOAT_EQ(app.page->ImageTitle->Alpha(), 1) << "today, folded: the picture title";

    Cal().BtnCollapse();
    app.Run(0.3);
    EXPECT_FALSE(app.page->IsCollapse());
    EXPECT_FLOAT_EQ(calendarY(), -256);
    EXPECT_FLOAT_EQ(cardY(), -(256 + mainH + weekH + 90 + gap));
    EXPECT_TRUE(app.page->TopPullArea->ActiveSelf());
    EXPECT_EQ(app.Title(), "2025年3月");
    EXPECT_FLOAT_EQ(app.page->ImageTitle->Alpha(), 0);
    EXPECT_FLOAT_EQ(app.page->TextTile->Alpha(), 1);
    EXPECT_FLOAT_EQ(Cal().BottomCollapseIcon1->Rotation(), 14);
    EXPECT_FLOAT_EQ(Cal().BottomCollapseIcon2->Rotation(), -14);

    // Folded, the list ends at the page's foot; unfolded it hangs below by the grid's height.
    const float containerBottom = app.page->Container->WorldRect().Max().y;
    // The lower edge drops by as much as the upper one, so the card area slides as a whole and
    // keeps its height. The tolerance takes up rounding in world coordinates.
    EXPECT_NEAR(app.page->CardArea->WorldRect().Max().y, containerBottom + mainH + weekH, 0.5f);
    app.page->BtnTopPullArea();
    app.Run(0.3);
    EXPECT_NEAR(app.page->CardArea->WorldRect().Max().y, containerBottom, 0.5f);
    EXPECT_FLOAT_EQ(Cal().BottomCollapseIcon1->Rotation(), 0);
}

// Folded, the month lies under the title bar and is left unpainted: no pixel may tell, in a
// month of six rows or of four, and it is back from the first frame of unfolding.
// The picture title and the dated title share one place: on entering the page, unfolding and
// folding again, the one leaving is gone before the other shows, on every frame.
TEST(SchedulePageTitle, ThePictureAndTheDateNeverShowThroughEachOther) {
    // A scene of its own, started by hand further down in place of Open(), so that the watch
    // begins with the first frame after the page is displayed.
    SchedulePageScene app(Local(2025, 3, 5, 10, 30));
    SchedulePage& page = *app.page;
    float worst = 0;
    const auto watch = [&](float seconds) {
        for (float t = 0; t < seconds; t += Testing::ViewsScene::kFrame) {
            app.Frame();
            // The smaller of the two alphas tells how far both titles show together, and it is 0
            // once either is gone. Alphas of 0.3 and 0.7 on one frame would give 0.3, which the
            // limit at the end refuses. The largest value over all three watches is kept.
            worst = std::max(worst, std::min(page.ImageTitle->Alpha(), page.TextTile->Alpha()));
        }
    };
    app.Scene().Start();
    page.Init();
    page.Display(true);
    watch(0.4);
    EXPECT_FLOAT_EQ(page.ImageTitle->Alpha(), 1) << "today, folded: the picture";
    EXPECT_FLOAT_EQ(page.TextTile->Alpha(), 0);
    page.BtnTopPullArea();
    watch(0.4);
    EXPECT_FLOAT_EQ(page.ImageTitle->Alpha(), 0) << "unfolded: the month";
    EXPECT_FLOAT_EQ(page.TextTile->Alpha(), 1);
    page.BtnTopPullArea();
    watch(0.4);
    EXPECT_FLOAT_EQ(page.ImageTitle->Alpha(), 1);
    EXPECT_LT(worst, 0.02f) << "both titles showed at once";
}

TEST(SchedulePageFold, TheHiddenMonthIsNotPaintedAndNoPixelShowsIt) {
    // August 2025 takes six rows and February 2026 four, so the hidden grid reaches up to
    // different heights.
    for (const engine::DateTime today : {Local(2025, 8, 20, 9), Local(2026, 2, 10, 9)}) {
        SchedulePageScene app(today);
        app.Add("开会", today.AddHours(1));
        app.Open();
        Calendar& cal = *app.page->calendar;
        // If the grid were painted already, the two pictures below would be alike and the
        // comparison would prove nothing.
        ASSERT_TRUE(cal.Main->DrawsNothing());
        engine::Renderer covered(1080, 2340);
        covered.Render(app.Canvas());
        // Paints the month again while the page stays folded. The two pictures then differ only by
        // what lies behind the title bar, and no differing pixel means that the bar hides it
        // completely.
        cal.SetGridCovered(false, SchedulePage::TopTitleHeight);
        engine::Renderer painted(1080, 2340);
        painted.Render(app.Canvas());
        const auto [count, first] = Testing::FrameDifferences(covered, painted);
        EXPECT_EQ(count, 0) << cal.Rows() << " rows, first at " << first;
        // Puts the folded state back before the page itself goes on to change it.
        cal.SetGridCovered(true, SchedulePage::TopTitleHeight);

        app.page->BtnTopPullArea();
        app.Frame();
        EXPECT_FALSE(cal.Main->DrawsNothing()) << "unfolding";
        app.Run(0.3);
        app.page->BtnTopPullArea();
        app.Frame();
        // While folding, the grid has to stay painted until the slide is over, or the month would
        // vanish while part of it is still in view.
        EXPECT_FALSE(cal.Main->DrawsNothing()) << "still sliding up";
        app.Run(0.3);
        EXPECT_TRUE(cal.Main->DrawsNothing());
        EXPECT_TRUE(cal.WeekTitle->DrawsNothing());
    }
}

TEST_F(SchedulePageTest, TheLastCardScrollsClearOfTheAddButtonFoldedOrNot) {
    for (int i = 0; i < 9; ++i)
        app.Add("第" + std::to_string(i + 1) + "件事", Local(2025, 3, 5, 11 + i));
    app.Open();
    app.Run(0.1);
    auto& list = *app.page->cardScroller->Scroller;
    for (const bool unfold : {false, true}) {
        SCOPED_TRACE(unfold ? "unfolded" : "folded");
        // The folded case has to come first: the page opens folded, and Unfold() only toggles.
        if (unfold) Unfold();
        list.SetScrollPosition(list.ScrollSize());
        app.Run(0.1);
        const ui::Node* last = nullptr;
        // The recycling list has cells only for the items in or near view, so the last card is
        // looked up by its data index. The pointer stays null if scrolling to the end did not
        // bring it up.
        for (const ui::ListCell* cell : list.ActiveCells()) {
            if (cell->DataIndex() == list.NumberOfCells() - 1) last = &cell->GetNode();
        }
        ASSERT_NE(last, nullptr) << "the last card is on screen";
        // Canvas y grows downwards: the card's foot lies above the button's top.
        EXPECT_LT(last->WorldRect().y + last->WorldRect().height,
                  app.page->AddButton->WorldRect().y);
    }
}

TEST_F(SchedulePageTest, DraggingTheBottomStripUpFoldsAndAnyOtherWayUnfolds) {
    app.Open();
    struct Case {
        float dy;
        bool folded;
    };
    // Canvas y grows downwards: -1 is a finger that went up.
    for (const Case& c : {Case{40, false}, Case{-1, true}, Case{0, false}, Case{-300, true}}) {
        // The cases build on each other on one page: 40 unfolds it, -1 folds it, 0 unfolds it and
        // -300 folds it. Every case flips the state, so a strip that does nothing fails at once.
        auto start = At(540, 500);
        auto end = At(540, 500 + c.dy);
        Cal().CollapseAreaBeginDrag(start);
        Cal().CollapseAreaEndDrag(end);
        EXPECT_EQ(app.page->IsCollapse(), c.folded) << c.dy;
    }
}

TEST_F(SchedulePageTest, TheEmptyPictureFollowsTheFold) {
    app.Open();
    EmptyShow& empty = *app.page->EmptyShowView;
    EXPECT_FLOAT_EQ(empty.Canvas->Alpha(), 1);
    EXPECT_FLOAT_EQ(empty.Icon->AnchoredPosition().y, EmptyShow::MaxIconPosY);
    EXPECT_FLOAT_EQ(empty.Icon->LocalScale().x, EmptyShow::ScaleIconMaxValue);
    app.page->BtnTopPullArea();
    app.Run(0.1);
    const float halfway = empty.Icon->AnchoredPosition().y;
    // Max and Min in these names go with the folded and the unfolded look, not with the size of
    // the number: MaxIconPosY is the lower value, so the icon rises while the page unfolds.
    EXPECT_GT(halfway, EmptyShow::MaxIconPosY);
    EXPECT_LT(halfway, EmptyShow::MinIconPosY) << "animated, not jumped";
    app.Run(0.2);
    EXPECT_FLOAT_EQ(empty.Icon->AnchoredPosition().y, EmptyShow::MinIconPosY);
    EXPECT_FLOAT_EQ(empty.Tips->AnchoredPosition().y, EmptyShow::MinTextPosY);
    EXPECT_FLOAT_EQ(empty.Tips->LocalScale().x, EmptyShow::ScaleTextMinValue);
    EXPECT_FLOAT_EQ(empty.Icon->LocalScale().x, 1);
}

TEST_F(SchedulePageTest, OpeningAgainShowsTodayFolded) {
    app.Open();
    Unfold();
    // Leaves the page unfolded, in April and on the 9th, so that Init has three things to set
    // back.
    app.page->BtnForward();
    app.TapCentre(*Cell(9).Btn);
    app.page->Init();
    app.Run(0.1);
    EXPECT_TRUE(app.page->IsCollapse());
    EXPECT_EQ(app.Title(), "2025年3月5日");
    EXPECT_EQ(SelectedDays(), std::vector<int>{5});
}

TEST_F(SchedulePageTest, TheNotchPushesTheContentDown) {
    struct Case {
        float unsafe, inset;
    };
    // No notch reported: the default status bar; a negative report counts by its size.
    for (const Case& c : {Case{0, 96.9f}, Case{-120, 120}, Case{64, 64}}) {
        Main::UnsafeHeight = c.unsafe;
        app.page->HandleNotch();
        // The reported height counts without its sign and 10 is added: -120 gives 130, 64 gives 74
        // and 0 falls back to 96.9, giving 106.9.
        EXPECT_FLOAT_EQ(app.page->FillStatusBar->RectSize().y, c.inset + 10) << c.unsafe;
        EXPECT_FLOAT_EQ(app.page->Container->OffsetMax().y, -(c.inset + 10)) << c.unsafe;
    }
    // A static value that outlives the fixture, so it is set back for the tests that follow.
    Main::UnsafeHeight = 0;
}

// Add button: a past day is refused, today proposes the next half hour on the minute, a tapped
// day its midnight and a day reached with next its time of the opening.
class AddButtonTest : public SchedulePageTest {
  protected:
    // The odd 20 seconds show whether a proposal is rounded to the minute or keeps the time as it
    // was.
    AddButtonTest() : SchedulePageTest(Local(2025, 3, 5, 10, 10, 20)) {}
    // The proposed deadline, to the second.
    std::string Proposed() {
        EXPECT_EQ(app.editor.size(), 1u);
        // A fatal assertion cannot be used in a function that returns a value, so this check keeps
        // back() off an empty list after the failure is recorded.
        if (app.editor.empty()) return "";
        const auto request = app.editor.back();
        EXPECT_TRUE(request.finish);
        EXPECT_FALSE(request.activity->LocalId.has_value()) << "a template, not a stored item";
        // Emptied after each look, so that the size check above proves one request for each press.
        // The request was copied, so it stays valid.
        app.editor.clear();
        return request.activity->Deadline.ToString("yyyy-MM-dd HH:mm:ss.fff");
    }
};

TEST_F(AddButtonTest, OnThePastTodayAndTappedDays) {
    app.Open();
    TapDay(4);
    app.page->BtnAddSchedule();
    EXPECT_TRUE(app.editor.empty());
    EXPECT_EQ(app.ToastText(), "请添加未来的日程");

    TapDay(5);
    // The clock is set right before each press, so the proposal depends on these literals alone.
    app.clock.Set(Local(2025, 3, 5, 10, 10, 20));
    app.page->BtnAddSchedule();
    EXPECT_EQ(Proposed(), "2025-03-05 10:30:00.000") << "minute below 30: to the half hour";
    app.clock.Set(Local(2025, 3, 5, 10, 45, 20));
    app.page->BtnAddSchedule();
    EXPECT_EQ(Proposed(), "2025-03-05 11:00:00.000") << "else to the next full hour";
    app.clock.Set(Local(2025, 3, 5, 23, 45, 20));
    app.page->BtnAddSchedule();
    EXPECT_EQ(Proposed(), "2025-03-06 00:00:00.000") << "late at night: into tomorrow";
    app.clock.Set(Local(2025, 3, 5, 10, 45, 20));

    TapDay(20);
    app.page->BtnAddSchedule();
    EXPECT_EQ(Proposed(), "2025-03-20 00:00:00.000");

    // Init goes back to today, folded, and the clock still shows 10:45:20. Next then moves a day
    // on and keeps that time with its seconds, unlike the tapped 20th.
    app.page->Init();
    app.page->BtnForward();
    app.page->BtnAddSchedule();
    EXPECT_EQ(Proposed(), "2025-03-06 10:45:20.000");
}

TEST_F(AddButtonTest, AfterAddingTheCalendarJumpsToTheNewItemsDay) {
    app.Open();
    app.page->BtnAddSchedule();
    ASSERT_EQ(app.editor.size(), 1u);
    // The editor saved an item for another month.
    auto saved = app.Add("五月的事", Local(2025, 5, 18, 9, 30));
    // Plays the editor's part: the page passed this callback with its request and jumps to the day
    // of whatever item it gets back. The item is in the store by then, so its card can be found.
    app.editor.back().finish(saved);
    EXPECT_EQ(app.page->Month(), 5);
    EXPECT_EQ(app.Title(), "2025年5月18日");
    EXPECT_EQ(SelectedDays(), std::vector<int>{18});
    app.Run(0.1);
    ASSERT_EQ(app.page->cardScroller->Items().size(), 1u);
    EXPECT_EQ(app.page->cardScroller->Items()[0].activity->Name, "五月的事");
}

}  // namespace
}  // namespace KeltoProject::UiViews::Schedule
