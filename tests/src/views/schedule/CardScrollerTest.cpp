/*
 * Drives the schedule page's card list through a whole scene: activities go into the store, the
 * page lays them out as cards, and the cards are moved by direct calls to their drag handlers or
 * by pointer events on the canvas. Results are read back from the list's items, the cards' face
 * offsets and strip alphas, the store and the log of host calls. Activities are added before Open,
 * or followed by RequestSchedule, so that the list picks them up. Checks on a settled slide or a
 * reload come after app.Run.
 */
#include "src/views/schedule/CardScroller.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "src/views/schedule/CardCellView.h"
#include "src/views/schedule/EmptyShow.h"
#include "tests/src/views/schedule/SchedulePageScene.h"

namespace KeltoProject::UiViews::Schedule {
namespace {

using Testing::Local;
using Testing::SchedulePageScene;
namespace ui = engine::ui;

class CardScrollerTest : public ::testing::Test {
  protected:
    CardScrollerTest() : app(Local(2025, 3, 5, 8, 0)) {}

    // The item is due on the full hour of the scene's own day, so it belongs to the list the page
    // opens on. A finished one is added first and then switched through the store.
    Models::ActivityPtr Add(const std::string& name, int hour, bool finished = false) {
        auto act = app.Add(name, Local(2025, 3, 5, hour));
        if (finished) app.store->ChangeStatus(act, true);
        return act;
    }
    CardScroller& List() { return *app.page->cardScroller; }
    std::vector<CardCellView*> Cards() { return List().ActiveCards(); }
    // Looks the card up by data index, not by its place in ActiveCards, so the order of that
    // vector does not matter. Views are recycled: after a reload a kept reference may show another
    // item, so ask again by index.
    CardCellView& Card(int dataIndex) {
        for (CardCellView* card : Cards()) {
            if (card->DataIndex() == dataIndex) return *card;
        }
        throw std::out_of_range("no card on screen for that item");
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const auto& item : List().Items())
            out.push_back(item.activity->Name.value_or("") + (item.isFinish ? " done" : ""));
        return out;
    }
    static ui::PointerEvent At(float x, float y) {
        ui::PointerEvent ev;
        ev.position = {x, y};
        return ev;
    }
    // One drag of the face by (dx, dy) in canvas units; returns where the face was before the
    // finger came up.
    float Drag(CardCellView& card, float dx, float dy = 0) {
        // The whole distance arrives in one OnDrag call, and OnEndDrag gets the same event, so the
        // release adds no travel. With dx 70 on a closed card the result is 35.
        auto begin = At(500, 800);
        auto move = At(500 + dx, 800 + dy);
        card.OnBeginDrag(begin);
        card.OnDrag(move);
        const float during = card.FaceX();
        card.OnEndDrag(move);
        app.Run(0.3);
        return during;
    }
    // The host calls of a method, as logged.
    std::vector<nlohmann::json> HostCalls(const std::string& method) {
        // The log holds one JSON object per line. A line without a method compares as an empty
        // string and is passed over; a log that cannot be opened gives an empty result.
        std::vector<nlohmann::json> out;
        std::ifstream log(app.dir / "host-log.jsonl");
        for (std::string line; std::getline(log, line);) {
            auto call = nlohmann::json::parse(line);
            if (call.value("method", "") == method) out.push_back(call);
        }
        return out;
    }

    SchedulePageScene app;
};

TEST_F(CardScrollerTest, UnfinishedCardsComeFirstAndADoneOneMovesToTheEnd) {
    Add("晨跑", 7, true);
    Add("开会", 10);
    Add("午饭", 12);
    app.Open();
    EXPECT_EQ(Names(), (std::vector<std::string>{"开会", "午饭", "晨跑 done"}));
    EXPECT_FLOAT_EQ(app.page->EmptyShowView->Canvas->Alpha(), 0);

    Card(0).BtnChangeStatus();
    app.Run(0.1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"午饭", "晨跑 done", "开会 done"}));
    EXPECT_EQ(app.store->GetOneDayActivity(Local(2025, 3, 5)).size(), 3u);
    EXPECT_TRUE(app.store->GetOneDayActivity(Local(2025, 3, 5))[1]->IsFinish()) << "saved";

    // Undo from the finished card's strip.
    Card(2).BtnChangeStatus();
    app.Run(0.1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"开会", "午饭", "晨跑 done"}));
}

// The row height the list reserves, 180 or 240, and the card built for the row must agree. A
// BigCard in a row of another height would overlap its neighbour or leave a gap.
TEST_F(CardScrollerTest, TitlesThatWrapGetTheBigCard) {
    Add("喝水", 9);
    Add("整理这个星期所有会议的记录并且发给项目组里的每一位同事", 10);
    app.Open();
    ASSERT_EQ(List().Items().size(), 2u);
    EXPECT_FALSE(List().Items()[0].isBigSize);
    EXPECT_TRUE(List().Items()[1].isBigSize);
    EXPECT_FLOAT_EQ(List().GetCellViewSize(*List().Scroller, 0), 180);
    EXPECT_FLOAT_EQ(List().GetCellViewSize(*List().Scroller, 1), 240);
    EXPECT_EQ(Card(1).GetNode().Name(), "BigCard");
    EXPECT_FLOAT_EQ(Card(1).GetNode().RectSize().y, 240);
    EXPECT_EQ(Card(0).Time->Get<ui::Text>()->Value(), "09:00");
}

// A card of that title, alone on the day, shows two full lines and then the ellipsis.
void ExpectTwoFullLines(const std::string& title) {
    // Builds its own scene so that the title is the only card. A failed ASSERT returns from this
    // helper alone, so the caller's loop still reaches its next title.
    SchedulePageScene app(Local(2025, 3, 5, 8, 0));
    app.Add(title, Local(2025, 3, 5, 10));
    app.Open();
    app.Run(0.1);
    const auto cards = app.page->cardScroller->ActiveCards();
    ASSERT_EQ(cards.size(), 1u);
    const ui::Node& content = *cards[0]->Content;
    const ui::Text& text = *content.Get<ui::Text>();
    const std::string& shown = text.Value();
    EXPECT_TRUE(shown.ends_with("\u2026")) << shown;
    const float width = content.RectSize().x;
    const float oneLine = ui::TextLayout::PreferredHeight("模", text.Style(), width);
    const float shownHeight = ui::TextLayout::PreferredHeight(shown, text.Style(), width);
    EXPECT_NEAR(shownHeight, 2 * oneLine, 1) << shown;
    EXPECT_GE(content.RectSize().y, shownHeight) << "the box cuts the second line";
    // Nearly all of the second line is used: no more than the ellipsis' place is left over.
    const std::string more = shown.substr(0, shown.size() - 3) + "模模";
    // U+2026 takes three bytes in UTF-8, so the string measured here is the shown text without its
    // ellipsis plus two full-width characters. It has to spill into a third line; if it still
    // fitted in two, the title was cut too early.
    EXPECT_GT(ui::TextLayout::PreferredHeight(more, text.Style(), width), shownHeight + 1) << shown;
}

// A title longer than two lines fills both lines of its big card; the ellipsis ends the second.
TEST(CardTitles, ALongTitleShowsTwoFullLinesBeforeItsEllipsis) {
    // Three lines and four: a centred block that overflows its box must still be cut from its
    // first line.
    for (const char* title : {"和产品组对齐下个版本的需求以及设计稿的细节再看一遍整理这个星期所有会",
                              "整理这个星期所有会议的记录并且发给项目组里的每一位同事，再把下周的"
                              "安排一起写好发出去，别忘了抄送给部门的负责人"}) {
        SCOPED_TRACE(title);
        ExpectTwoFullLines(title);
    }
}

// The time sits in the middle of its card; with a repeat label under it the two are centred
// together, so neither is pushed off the card's middle.
TEST_F(CardScrollerTest, TheTimeAndItsRepeatLabelAreCentredOnTheCard) {
    Add("喝水", 9);
    app.Add("吃药", Local(2025, 3, 5, 10), Models::RepeatStatus::EveryDay);
    app.Open();
    ASSERT_EQ(List().Items().size(), 2u);
    const auto middle = [](const ui::Node& n) { return n.WorldRect().Center().y; };
    CardCellView& single = Card(0);
    EXPECT_NEAR(middle(*single.Time), middle(*single.ContentCard), 1);
    EXPECT_EQ(single.Repeat->Get<ui::Text>()->Value(), "");

    CardCellView& daily = Card(1);
    EXPECT_EQ(daily.Repeat->Get<ui::Text>()->Value(), "每天");
    const ui::Rect time = daily.Time->WorldRect();
    const ui::Rect label = daily.Repeat->WorldRect();
    EXPECT_LE(time.Max().y, label.y + 1) << "the label lies under the time";
    // The pair is centred as one block, from the top of the time to the bottom of the label. A
    // time at 100 to 140 over a label at 140 to 160 has its middle at 130, above which the time
    // alone sits.
    EXPECT_NEAR((time.y + label.Max().y) / 2, middle(*daily.ContentCard), 1);

    // A recycled card that no longer repeats puts its time back in the middle.
    app.store->RemoveActivity(daily.Data().activity);
    Add("午饭", 12);
    app.page->RequestSchedule();
    app.Run(0.1);
    ASSERT_EQ(Names(), (std::vector<std::string>{"喝水", "午饭"}));
    for (CardCellView* card : Cards())
        EXPECT_NEAR(middle(*card->Time), middle(*card->ContentCard), 1);
}

// A store written before titles were capped may hold any length; the card lays out its start.
TEST_F(CardScrollerTest, AHugeStoredTitleIsLaidOutOnlyAsFarAsACardShows) {
    std::string huge;
    // Nine characters of three UTF-8 bytes, 7000 times over, make 189000 bytes. The size check
    // below allows the label a hundredth of that, 1890 bytes.
    for (int i = 0; i < 7000; ++i) huge += "很长很长的日程标题";
    Add(huge, 10);
    app.Open();
    ASSERT_EQ(List().Items().size(), 1u);
    EXPECT_TRUE(List().Items()[0].isBigSize);
    const std::string& shown = Card(0).Content->Get<ui::Text>()->Value();
    EXPECT_TRUE(shown.starts_with("很长很长的日程标题")) << shown;
    EXPECT_LE(shown.size(), huge.size() / 100);
    EXPECT_EQ(List().Items()[0].activity->Name, huge) << "the stored title stays whole";
}

// Where a drag of the face ends: thresholds of 30 from each rest position, half speed, and
// the elastic limits.
struct DragCase {
    const char* name;
    bool finished;
    BlockShowType from;
    float dx;
    float during;
    BlockShowType after;
    float rest;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DragCase. Without it a case would be printed as raw bytes.
void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from CardScrollerTest.
class CardDragTest : public CardScrollerTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(CardDragTest, SlidesAndSettles) {
    const DragCase& c = GetParam();
    Add("卡片", 10, c.finished);
    app.Open();
    CardCellView& card = Card(0);
    if (c.from == BlockShowType::Left) card.ShowLeftBlock();
    if (c.from == BlockShowType::Right) card.ShowRightBlock();
    app.Run(0.3);
    // An ASSERT, since the expected offsets are counted from this rest position and mean nothing
    // from another.
    ASSERT_EQ(card.BlockStatus(), c.from);

    EXPECT_FLOAT_EQ(Drag(card, c.dx), c.during);
    EXPECT_EQ(card.BlockStatus(), c.after);
    EXPECT_FLOAT_EQ(card.FaceX(), c.rest);
    const bool leftShown = c.after == BlockShowType::Left;
    const bool rightShown = c.after == BlockShowType::Right;
    EXPECT_FLOAT_EQ(card.LeftBlockCanvas->Alpha(), leftShown ? 1 : 0);
    EXPECT_FLOAT_EQ(card.RightBlockCanvas().Alpha(), rightShown ? 1 : 0);
    EXPECT_FLOAT_EQ((c.finished ? card.RightBlockWhenNormal : card.RightBlockWhenFin)->Alpha(), 0);
}

using B = BlockShowType;
// Travel is halved, added to the starting offset and held at 80 past the next rest position: 900
// from closed would be 450 and stops at 207 + 80 = 287. On release the halved travel is measured
// against 30, so 50 (25) springs back and 70 (35) moves on. One release moves the card one state
// at most: from -300, a drag of 900 is held at 80, yet the card closes instead of opening its left
// strip.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, CardDragTest,
    ::testing::Values(
        DragCase{"Right40StaysClosed", false, B::None, 40, 20, B::None, 0},
        DragCase{"Right70OpensLeft", false, B::None, 70, 35, B::Left, 207},
        DragCase{"Left70OpensRight", false, B::None, -70, -35, B::Right, -300},
        DragCase{"FarRightStopsAtTheElastic", false, B::None, 900, 287, B::Left, 207},
        DragCase{"FarLeftStopsAtTheElastic", false, B::None, -900, -380, B::Right, -300},
        DragCase{"FinishedCannotOpenLeft", true, B::None, 100, 0, B::None, 0},
        DragCase{"FinishedOpensTheWideStrip", true, B::None, -100, -50, B::Right, -615},
        DragCase{"OpenRight70Closes", false, B::Right, 70, -265, B::None, 0},
        DragCase{"OpenRight50StaysOpen", false, B::Right, 50, -275, B::Right, -300},
        DragCase{"FinishedOpenRight70Closes", true, B::Right, 70, -580, B::None, 0},
        DragCase{"FinishedOpenRight50StaysOpen", true, B::Right, 50, -590, B::Right, -615},
        DragCase{"OpenLeft70Closes", false, B::Left, -70, 172, B::None, 0},
        DragCase{"OpenLeft50StaysOpen", false, B::Left, -50, 182, B::Left, 207},
        DragCase{"OpenRightPulledPastRest", false, B::Right, 900, 80, B::None, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CardScrollerTest, StripsFadeWithTheFace) {
    Add("卡片", 10);
    app.Open();
    CardCellView& card = Card(0);
    auto begin = At(500, 800);
    card.OnBeginDrag(begin);
    auto move = At(500 + 207, 800);
    card.OnDrag(move);
    EXPECT_FLOAT_EQ(card.LeftBlockCanvas->Alpha(), 103.5f / 207);
    EXPECT_FLOAT_EQ(card.RightBlockCanvas().Alpha(), 0);
    // Distances count from the start of the drag, not from the last event: -300 gives an offset of
    // -150, half of the right strip's 300, although the face was at 103.5 before.
    move = At(500 - 300, 800);
    card.OnDrag(move);
    EXPECT_FLOAT_EQ(card.RightBlockCanvas().Alpha(), 0.5f);
    card.OnEndDrag(move);
}

TEST_F(CardScrollerTest, AMostlyVerticalFirstMoveScrollsTheListForTheWholeDrag) {
    for (int hour = 8; hour < 22; ++hour) Add("事项" + std::to_string(hour), hour);
    app.Open();
    CardCellView& card = Card(0);
    const ui::Vec2 from = card.ContentCard->WorldRect().Center();
    auto& events = app.Canvas().Events();
    // 30 right and 20 up: halved, 15 across against 20 along the list.
    events.PointerDown(from);
    // Eight equal steps of (3.75, -2.5) keep the direction the same at whichever step the slide
    // lock is decided.
    for (int i = 1; i <= 8; ++i) {
        events.PointerMove(from + ui::Vec2{30, -20} * (i / 8.0f));
        app.Frame();
    }
    EXPECT_EQ(card.SlideLock(), SlideLockType::Vertical);
    EXPECT_GT(List().Scroller->ScrollPosition(), 5) << "the finger pushed the list up";
    // Going sideways later does not move the face.
    events.PointerMove(from + ui::Vec2{250, -20});
    app.Frame();
    // Without the lock, 250 sideways would halve to 125, far past the 30 that opens a strip.
    EXPECT_FLOAT_EQ(card.FaceX(), 0);
    events.PointerUp(from + ui::Vec2{250, -20});
    app.Run(0.3);
    EXPECT_EQ(card.BlockStatus(), BlockShowType::None);
    EXPECT_EQ(card.SlideLock(), SlideLockType::Unsure);
}

TEST_F(CardScrollerTest, ARealSwipeOpensTheLeftStrip) {
    Add("卡片", 10);
    app.Open();
    CardCellView& card = Card(0);
    const ui::Vec2 from = card.ContentCard->WorldRect().Center();
    app.Swipe(from, from + ui::Vec2{200, 0});
    app.Run(0.3);
    EXPECT_EQ(card.BlockStatus(), BlockShowType::Left);
    EXPECT_FLOAT_EQ(card.FaceX(), 207);
    // The uncovered button marks it done.
    app.TapCentre(*card.LeftBlockCanvas->Owner().Find("BtnChangeStatus"));
    app.Run(0.1);
    EXPECT_EQ(Names(), std::vector<std::string>{"卡片 done"});
}

// The screen renderer lives through the whole test and may redraw just a part of its picture,
// while fresh and settled have no earlier frame and must paint everything. A pixel that differs is
// one the partial redraws left stale.
TEST_F(CardScrollerTest, ADraggedCardRepaintsOnlyItsRowAndLooksAsIfAllWerePainted) {
    Add("晨跑", 7, true);
    Add("开会", 10);
    Add("整理这个星期所有会议的记录并且发给项目组里的每一位同事", 11);
    Add("午饭", 12);
    app.Open();
    engine::Renderer screen(1080, 2340);
    ASSERT_TRUE(screen.Render(app.Canvas()));
    CardCellView& card = Card(1);
    const ui::Rect row = card.GetNode().WorldRect();
    const ui::Vec2 from = card.ContentCard->WorldRect().Center();
    auto& events = app.Canvas().Events();

    // The finger goes left and back right over the strip, then lets go; the face settles.
    events.PointerDown(from);
    const uint64_t partialBefore = screen.PartialFramesDrawn();
    int frames = 0;
    for (const float dx : {-40.f, -160.f, -420.f, -260.f, -160.f}) {
        events.PointerMove(from + ui::Vec2{dx, 0});
        app.Frame();
        if (screen.Render(app.Canvas())) ++frames;
        // The count is compared with its value before the drag, so after the first partial frame
        // the later steps are checked too, and a return to full repaints would fail here.
        if (screen.PartialFramesDrawn() > partialBefore) {
            const auto& box = screen.LastDrawn();
            // Up to 40 pixels past the row are accepted. The casts drop fractions, so the bottom
            // edge gets one more: a row ending at 500.6 allows 541, which still covers 540.6.
            EXPECT_GE(box.y, static_cast<int>(row.y) - 40) << "frame " << frames;
            EXPECT_LE(box.y + box.height, static_cast<int>(row.y + row.height) + 41);
        }
    }
    EXPECT_EQ(card.SlideLock(), SlideLockType::Horizontal);
    EXPECT_GE(screen.PartialFramesDrawn() - partialBefore, 3u) << "the slide repainted all";
    EXPECT_LT(card.FaceX(), 0);
    engine::Renderer fresh(1080, 2340);
    fresh.Render(app.Canvas());
    auto [count, first] = Testing::FrameDifferences(screen, fresh);
    EXPECT_EQ(count, 0) << "mid-drag, first at " << first;

    events.PointerUp(from + ui::Vec2{-160, 0});
    for (int i = 0; i < 20; ++i) {
        app.Frame();
        screen.Render(app.Canvas());
    }
    ASSERT_EQ(card.BlockStatus(), BlockShowType::Right);
    engine::Renderer settled(1080, 2340);
    settled.Render(app.Canvas());
    std::tie(count, first) = Testing::FrameDifferences(screen, settled);
    EXPECT_EQ(count, 0) << "open, first at " << first;
}

TEST_F(CardScrollerTest, StartingToDragOneCardClosesTheOthers) {
    Add("一", 10);
    Add("二", 11);
    app.Open();
    Card(0).ShowLeftBlock();
    app.Run(0.3);
    auto begin = At(500, 900);
    Card(1).OnBeginDrag(begin);
    app.Run(0.3);
    EXPECT_EQ(Card(0).BlockStatus(), BlockShowType::None);
    EXPECT_FLOAT_EQ(Card(0).FaceX(), 0);
    // Pairs the OnBeginDrag above, so the card is not left in mid-drag; the same event means no
    // travel.
    Card(1).OnEndDrag(begin);
}

TEST_F(CardScrollerTest, UnfoldingTheCalendarClosesOpenCards) {
    Add("一", 10);
    app.Open();
    Card(0).ShowRightBlock();
    app.Run(0.3);
    app.page->BtnTopPullArea();
    app.Run(0.3);
    EXPECT_EQ(Card(0).BlockStatus(), BlockShowType::None);
    EXPECT_FLOAT_EQ(Card(0).FaceX(), 0);
}

TEST_F(CardScrollerTest, DeletingAnItemWithoutHostEventStillTellsTheHost) {
    auto act = Add("取快递", 10);
    // The case depends on an item still at the default id: the same -1 is expected in the host
    // call below, not a skipped call.
    ASSERT_EQ(act->EventId, "-1");
    app.Open();
    Card(0).ShowRightBlock();
    app.Run(0.3);
    app.TapCentre(*Card(0).RightBlockWhenNormal->Owner().Find("BtnDelete"));
    EXPECT_EQ(app.ToastText(), "删除成功");
    // The store is empty at once, before another Run; the list and the empty view are checked
    // after one.
    EXPECT_TRUE(app.store->GetOneDayActivity(Local(2025, 3, 5)).empty());
    const auto calls = HostCalls("DeleteCalendarEvents");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["args"], nlohmann::json::array({"-1"}));
    app.Run(0.3);
    EXPECT_TRUE(List().Items().empty());
    EXPECT_FLOAT_EQ(app.page->EmptyShowView->Canvas->Alpha(), 1);

    // A stored event id goes as it is; the item goes whatever the host does.
    auto other = Add("寄信", 11);
    other->EventId = "42";
    app.page->RequestSchedule();
    app.Run(0.1);
    Card(0).BtnDelete();
    EXPECT_EQ(HostCalls("DeleteCalendarEvents").back()["args"], nlohmann::json::array({"42"}));
}

TEST_F(CardScrollerTest, TappingAnUnfinishedCardOpensTheEditorOnIt) {
    auto open = Add("读书", 10);
    Add("早饭", 7, true);
    app.Open();
    app.TapCentre(*Card(0).ContentCard);
    ASSERT_EQ(app.editor.size(), 1u);
    EXPECT_EQ(app.editor[0].activity, open) << "the stored item itself";

    // Finished cards and taps during a decided drag open nothing.
    Card(1).BtnClickDetail();
    auto begin = At(500, 800);
    auto move = At(560, 800);
    Card(0).OnBeginDrag(begin);
    // 60 sideways with no vertical part decides the slide as horizontal, so the click that follows
    // counts as part of a drag.
    Card(0).OnDrag(move);
    Card(0).BtnClickDetail();
    Card(0).OnEndDrag(move);
    EXPECT_EQ(app.editor.size(), 1u);

    // Saved: the page reloads the day.
    open->Name = "读完一本书";
    // The activity is shared with the store, so the new name is already there; the finish callback
    // is what makes the page read it again.
    app.editor[0].finish(open);
    app.Run(0.1);
    EXPECT_EQ(Names()[0], "读完一本书");
}

}  // namespace
}  // namespace KeltoProject::UiViews::Schedule
