#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

class NumberCell : public ListCell {
  public:
    using ListCell::ListCell;
    int recycled = 0;
    void OnRecycled() override { ++recycled; }
};

// A list of `count` items of `size` units (or the given sizes), views from one template.
class Numbers : public ListDataSource {
  public:
    std::vector<float> sizes;
    int made = 0;
    int GetNumberOfCells(RecyclingList&) override { return static_cast<int>(sizes.size()); }
    float GetCellViewSize(RecyclingList&, int i) override { return sizes[static_cast<size_t>(i)]; }
    ListCell& GetCellView(RecyclingList& list, int dataIndex, int) override {
        auto& cell = list.GetCellView<NumberCell>("num");
        cell.GetNode().SetName("item" + std::to_string(dataIndex));
        cell.GetNode().Text(std::to_string(dataIndex));
        return cell;
    }
};

class RecyclingListTest : public ::testing::Test {
  protected:
    void Make(int count, float size, bool loop, float viewport = 225) {
        numbers.sizes.assign(static_cast<size_t>(count), size);
        list.loop = loop;
        listNode.Size({400, viewport});
        list.RegisterTemplate("num", [this](Node& content) {
            ++numbers.made;
            Node& n = content.Add("item");
            return std::make_unique<NumberCell>(n);
        });
        list.SetDataSource(&numbers);
        list.ReloadData(0);
    }
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (ListCell* c : list.ActiveCells()) out.push_back(c->DataIndex());
        return out;
    }
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) canvas.Update(dt);
    }

    Canvas canvas{2340};
    // 400 x 225 at the top-left corner: three rows of 75.
    Node& listNode = canvas.Root().Add("Scroller").Anchor({0, 1}).Pivot({0, 1}).Pos({0, 0});
    RecyclingList& list = listNode.Ensure<RecyclingList>();
    Numbers numbers;
};

TEST_F(RecyclingListTest, KeepsViewsOnlyForVisibleItemsAndReusesThem) {
    Make(60, 75, false);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(numbers.made, 3);

    list.SetScrollPosition(37.5f);  // half a row down: four rows show
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(numbers.made, 4);
    std::set<Node*> nodes;
    for (ListCell* c : list.ActiveCells()) nodes.insert(&c->GetNode());

    list.SetScrollPosition(1500);  // far down: the same four views, other items
    EXPECT_EQ(Shown(), (std::vector<int>{20, 21, 22}));
    EXPECT_EQ(numbers.made, 4);
    for (ListCell* c : list.ActiveCells()) EXPECT_TRUE(nodes.count(&c->GetNode()));
    EXPECT_EQ(list.GetCellViewAtDataIndex(21)->GetNode().Get<Text>()->Value(), "21");
    EXPECT_EQ(list.GetCellViewAtDataIndex(21)->GetNode().Name(), "item21");
    EXPECT_EQ(list.GetCellViewAtDataIndex(3), nullptr);

    // Placed along the list from its top: item 21 is the second row.
    const Rect r = list.GetCellViewAtDataIndex(21)->GetNode().WorldRect();
    EXPECT_FLOAT_EQ(r.y, 75);
    EXPECT_FLOAT_EQ(r.height, 75);
    EXPECT_FLOAT_EQ(r.width, 400);

    // A recycled view is inactive and was told so.
    int recycled = 0, inactive = 0;
    for (const auto& child : list.Content().Children()) {
        if (!child->ActiveSelf()) ++inactive;
    }
    for (ListCell* c : list.ActiveCells()) recycled += static_cast<NumberCell*>(c)->recycled;
    EXPECT_EQ(inactive, 1);
    EXPECT_GT(recycled, 0);
}

TEST_F(RecyclingListTest, NonLoopingListsStopAtTheirEnds) {
    Make(10, 75, false);
    EXPECT_FLOAT_EQ(list.ScrollSize(), 750 - 225);
    list.SetScrollPosition(1e6f);
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 525);
    EXPECT_EQ(Shown(), (std::vector<int>{7, 8, 9}));
    list.JumpToDataIndex(9);  // as far as it goes
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 525);
    list.JumpToDataIndex(4, 0.5f, 0.5f);  // item 4's centre at the viewport's centre
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 4 * 75 + 37.5f - 112.5f);

    // Fewer items than fit: nothing to scroll.
    numbers.sizes.assign(2, 75);
    list.ReloadData(1);
    EXPECT_FLOAT_EQ(list.ScrollSize(), 0);
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 0);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1}));
}

TEST_F(RecyclingListTest, VariableSizesSpacingAndPadding) {
    numbers.sizes = {240, 180, 180, 240};
    list.spacing = 20;
    list.paddingBefore = 30;
    list.paddingAfter = 10;
    Make(0, 0, false, 500);
    numbers.sizes = {240, 180, 180, 240};
    list.ReloadData(0);
    EXPECT_FLOAT_EQ(list.CellStart(0), 30);
    EXPECT_FLOAT_EQ(list.CellStart(2), 30 + 240 + 20 + 180 + 20);
    EXPECT_FLOAT_EQ(list.ScrollSize(), 30 + 840 + 60 + 10 - 500);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(list.GetCellViewAtDataIndex(1)->GetNode().WorldRect().y, 290);
}

TEST_F(RecyclingListTest, LoopingJumpShowsTheItemBeforeOnTop) {
    // A minute wheel: 60 values, three rows; jumping item 59 to the top puts 0 in the middle.
    Make(60, 75, true);
    std::vector<int> chosen;
    list.OnScrollerScrolled = [&](RecyclingList& l, Vec2, float) {
        const auto& cells = l.ActiveCells();
        chosen.push_back(cells[cells.size() / 2]->DataIndex());
    };
    bool snapped = false;
    list.snapping = true;
    list.OnScrollerSnapped = [&](RecyclingList&, int, int dataIndex, ListCell*) {
        snapped = dataIndex == 0;
    };
    list.JumpToDataIndex(59, 0, 0, true, 0, [&] { list.Snap(); });
    EXPECT_EQ(Shown(), (std::vector<int>{59, 0, 1}));
    EXPECT_EQ(chosen.back(), 0);
    EXPECT_TRUE(snapped);                         // already in place: snaps at once
    EXPECT_FLOAT_EQ(list.ScrollPosition(), -75);  // the nearer copy, one row above the first

    // The other way round the loop is never taken when a nearer copy exists.
    list.JumpToDataIndex(1);
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 75);
    list.JumpToDataIndex(58, 0, 0, true, 0, {}, LoopJumpDirection::Down);
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 58 * 75);

    // A month wheel: 12, 1, 2 (data 11, 0, 1).
    numbers.sizes.assign(12, 75);
    list.ReloadData(0);
    list.JumpToDataIndex(11);
    EXPECT_EQ(Shown(), (std::vector<int>{11, 0, 1}));
}

TEST_F(RecyclingListTest, LoopingWheelSnapsTheMiddleRowAfterADrag) {
    Make(60, 75, true);
    list.snapping = true;
    list.JumpToDataIndex(59);  // 59, 0, 1
    int snapped = -1;
    list.OnScrollerSnapped = [&](RecyclingList&, int, int dataIndex, ListCell*) {
        snapped = dataIndex;
    };
    EventSystem& ev = canvas.Events();
    ev.PointerDown({200, 150});
    ev.PointerMove({200, 135});     // the drag starts here
    for (int i = 1; i <= 9; ++i) {  // 90 up: a little more than a row
        ev.PointerMove({200, 135.0f - 10 * i});
        Frames(5);
    }
    Frames(20);
    ev.PointerUp({200, 45});
    Frames(60);
    EXPECT_EQ(snapped, 1);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));

    // And backwards over the start of the loop: 58, 59, 0.
    list.JumpToDataIndex(0);
    ev.PointerDown({200, 50});
    ev.PointerMove({200, 65});
    for (int i = 1; i <= 15; ++i) {  // 150 down: two rows
        ev.PointerMove({200, 65.0f + 10 * i});
        Frames(5);
    }
    Frames(20);
    ev.PointerUp({200, 215});
    Frames(60);
    EXPECT_EQ(snapped, 59);
    EXPECT_EQ(Shown(), (std::vector<int>{58, 59, 0}));
}

TEST_F(RecyclingListTest, LoopingScrollWrapsAround) {
    Make(5, 75, true);
    list.SetScrollPosition(4 * 75 + 37.5f);  // half of item 4, then 0, 1, 2 again
    EXPECT_EQ(Shown(), (std::vector<int>{4, 0, 1, 2}));
    list.SetScrollPosition(-10 * 75);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
}

TEST_F(RecyclingListTest, SnapsTheWatchedCellAfterADrag) {
    Make(60, 75, false, 225);
    list.snapping = true;
    std::vector<int> snaps;
    list.OnScrollerSnapped = [&](RecyclingList&, int, int dataIndex, ListCell*) {
        snaps.push_back(dataIndex);
    };
    std::vector<bool> scrolling;
    list.OnScrollingChanged = [&](RecyclingList&, bool on) { scrolling.push_back(on); };

    // Drag up slowly and release. The drag starts where it passed the threshold (at 180), so the
    // list moves 110; the row under the centre (item 2: 150..225 holds 222.5) comes to the centre.
    EventSystem& ev = canvas.Events();
    ev.PointerDown({200, 200});
    for (int i = 1; i <= 13; ++i) {
        ev.PointerMove({200, 200.0f - 10 * i});
        Frames(6);
    }
    ev.PointerUp({200, 70});
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 110);
    Frames(60);
    EXPECT_EQ(snaps, std::vector<int>{2});
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 2 * 75 + 37.5f - 112.5f);
    EXPECT_EQ(scrolling, (std::vector<bool>{true, false}));
}

TEST_F(RecyclingListTest, InertiaCarriesAFlickAndEndsPullBack) {
    Make(100, 75, false, 225);
    EventSystem& ev = canvas.Events();
    ev.PointerDown({200, 200});
    for (int i = 1; i <= 5; ++i) {
        ev.PointerMove({200, 200.0f - 30 * i});
        Frames(1);
    }
    ev.PointerUp({200, 50});
    const float released = list.ScrollPosition();
    EXPECT_FLOAT_EQ(released, 120);  // from where the drag began (170) to the release
    EXPECT_GT(list.Velocity(), 500);
    Frames(30);
    EXPECT_GT(list.ScrollPosition(), released + 100);
    Frames(600);
    EXPECT_EQ(list.Velocity(), 0);
    EXPECT_FALSE(list.IsScrolling());

    // Pulled down past the top: follows less than the finger, springs back on release.
    list.SetScrollPosition(0);
    ev.PointerDown({200, 20});
    ev.PointerMove({200, 40});
    ev.PointerMove({200, 140});
    Frames(1);
    EXPECT_LT(list.ScrollPosition(), 0);
    EXPECT_GT(list.ScrollPosition(), -100);
    ev.PointerUp({200, 140});
    Frames(60);
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 0);
}

TEST_F(RecyclingListTest, ACardCanHandVerticalDragsToTheList) {
    Make(20, 75, false, 225);
    // The card takes its own drags and forwards them; the list scrolls as if dragged itself.
    Node& card = list.GetCellViewAtDataIndex(1)->GetNode();
    card.Raycast(true);
    int own = 0;
    card.OnBeginDrag([&](PointerEvent& e) {
            ++own;
            list.BeginDrag(e);
        })
        .OnDrag([&](PointerEvent& e) {
            ++own;
            list.Drag(e);
        })
        .OnEndDrag([&](PointerEvent& e) {
            ++own;
            list.EndDrag(e);
        });
    EventSystem& ev = canvas.Events();
    ev.PointerDown({200, 110});
    ev.PointerMove({200, 90});
    ev.PointerMove({200, 60});
    ev.PointerUp({200, 60});
    EXPECT_EQ(own, 4);
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 30);  // from the drag's start at 90
}

TEST_F(RecyclingListTest, TheMouseWheelScrollsAndSnapsWhenItRests) {
    Make(60, 75, false);
    list.snapping = true;
    int snapped = -1;
    list.OnScrollerSnapped = [&](RecyclingList&, int, int dataIndex, ListCell*) {
        snapped = dataIndex;
    };
    // Over a cell: the wheel reaches the list through its child.
    canvas.Events().Scroll({200, 100}, {0, 100});
    canvas.Events().Scroll({200, 100}, {0, 100});
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 200);
    Frames(3);
    EXPECT_EQ(snapped, -1);  // still turning
    Frames(60);
    // The viewport's centre (200 + 112.5) lies in item 4 (300..375), which comes to the centre.
    EXPECT_EQ(snapped, 4);
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 225);
}

TEST_F(RecyclingListTest, ScrollKeysMoveByLinesPagesAndToTheEnds) {
    Make(60, 75, false);  // 4500 long, 225 seen: 4275 of scrolling
    struct Case {
        Key key;
        float from;
        float to;
    };
    const Case cases[] = {{Key::Down, 1000, 1022.5f},   {Key::Up, 1000, 977.5f},
                          {Key::PageDown, 1000, 1202.5f}, {Key::PageUp, 1000, 797.5f},
                          {Key::PageUp, 100, 0},          {Key::Home, 1000, 0},
                          {Key::End, 1000, 4275},         {Key::PageDown, 4200, 4275}};
    canvas.Events().PointerMove({200, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.key)) + " from " + std::to_string(c.from));
        list.SetScrollPosition(c.from);
        canvas.Events().KeyDown(c.key);
        EXPECT_FLOAT_EQ(list.ScrollPosition(), c.to);
    }
    // A loop has no ends: Home and End leave it where it is.
    Make(60, 75, true);
    list.SetScrollPosition(1000);
    canvas.Events().KeyDown(Key::End);
    canvas.Events().KeyDown(Key::Home);
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 1000);
}

TEST_F(RecyclingListTest, ReloadGoesBackToTheTopAndAsksAgain) {
    Make(60, 75, false);
    list.SetScrollPosition(1000);
    numbers.sizes.assign(30, 100);
    list.ReloadData(0);
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 0);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(list.ActiveCells()[2]->GetNode().WorldRect().y, 200);
    numbers.sizes.clear();
    list.ReloadData(0);
    EXPECT_TRUE(list.ActiveCells().empty());
}

}  // namespace
}  // namespace engine::ui
