#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/SnapScrollView.h"

namespace engine::ui {
namespace {

class WheelCell : public SnapCell {
  public:
    WheelCell(Node& node, std::map<int, float>& positions)
        : SnapCell(node), _positions(&positions) {}
    void UpdateContent(int index) override { GetNode().SetName("cell" + std::to_string(index)); }
    // Keyed by item, not by cell, so a cell reused for another item writes a new entry and the old
    // item's last value stays in the map.
    void UpdatePosition(float position) override { (*_positions)[Index()] = position; }

  private:
    std::map<int, float>* _positions;
};

class SnapScrollViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // 500 high at the canvas's top; five rows of 100, the selected one in the middle.
        node.Anchor({0, 1}).Pivot({0, 1}).Pos({0, 0}).Size({300, 500});
        view.SetCellTemplate([this](Node& content) {
            ++made;
            return std::make_unique<WheelCell>(content.Add("cell"), positions);
        });
        // Set before the item count, so a selection reported by SetTotalCount would show up in the
        // exact lists the tests compare.
        view.OnSelectionChanged = [this](int i) { selections.push_back(i); };
        view.SetTotalCount(730);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) canvas.Update(1.0f / 60);
    }
    // Gives null for an item that has no cell at the moment; tests assert on that before they
    // dereference.
    SnapCell* VisibleCell(int index) const {
        for (SnapCell* c : view.VisibleCells()) {
            if (c->Index() == index) return c;
        }
        return nullptr;
    }

    Canvas canvas{2340};
    Node& node = canvas.Root().Add("DateView");
    SnapScrollView& view = node.Ensure<SnapScrollView>();
    std::map<int, float> positions;
    std::vector<int> selections;
    int made = 0;
};

TEST_F(SnapScrollViewTest, CellsArePlacedAndToldTheirPositions) {
    view.JumpTo(100);
    EXPECT_EQ(view.SelectedIndex(), 100);
    EXPECT_EQ(selections, std::vector<int>{100});
    ASSERT_NE(VisibleCell(100), nullptr);
    // Positions are fractions of the view's height: 0.5 is the middle, and one row of 100 in 500
    // is a step of 0.2. An item never told its position would read as 0 here, because the map's
    // operator[] inserts a zero.
    EXPECT_FLOAT_EQ(positions[100], 0.5f);
    EXPECT_FLOAT_EQ(positions[99], 0.3f);
    EXPECT_FLOAT_EQ(positions[101], 0.7f);
    const Rect selected = VisibleCell(100)->GetNode().WorldRect();
    EXPECT_FLOAT_EQ(selected.y, 200);  // centred in the 500 high view
    EXPECT_FLOAT_EQ(selected.height, 100);
    EXPECT_EQ(VisibleCell(100)->GetNode().Name(), "cell100");
    EXPECT_LE(view.VisibleCells().size(), 7u);  // 730 items, a handful of cells
    EXPECT_LE(made, 14);
}

TEST_F(SnapScrollViewTest, ScrollToMovesOverTheDuration) {
    std::vector<float> values;
    view.OnValueChanged = [&](float p) { values.push_back(p); };
    bool done = false;
    view.ScrollTo(10, 0.5f, [&] { done = true; });
    EXPECT_EQ(selections, std::vector<int>{10});  // reported when the move begins
    // The move lasts 30 frames at 60 a second. 15 land in the middle of it, and the 16 below make
    // 31, one spare frame against rounding in the summed time.
    Frames(15);
    EXPECT_GT(view.Position(), 0);
    EXPECT_LT(view.Position(), 10);
    EXPECT_FALSE(done);
    Frames(16);
    EXPECT_FLOAT_EQ(view.Position(), 10);
    EXPECT_TRUE(done);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));

    view.ScrollTo(5000, 0);  // clamped to the last item, at once
    EXPECT_FLOAT_EQ(view.Position(), 729);
}

TEST_F(SnapScrollViewTest, DragsSnapToTheNearestItem) {
    view.JumpTo(3);
    EventSystem& ev = canvas.Events();
    // Up by 140 after the threshold: 1.4 rows later, slowly, then snap to item 4.
    ev.PointerDown({150, 300});
    ev.PointerMove({150, 280});
    for (int i = 1; i <= 14; ++i) {
        ev.PointerMove({150, 280.0f - 10 * i});
        Frames(4);
    }
    // The drag counts from 280, where it began, to 140: 140 units over rows of 100 is 1.4 items,
    // added to 3.
    EXPECT_NEAR(view.Position(), 4.4f, 1e-4);
    Frames(30);  // held still: no glide left
    ev.PointerUp({150, 140});
    Frames(30);
    EXPECT_FLOAT_EQ(view.Position(), 4);
    EXPECT_EQ(view.SelectedIndex(), 4);
    EXPECT_EQ(selections, (std::vector<int>{3, 4}));

    // The same drag released while moving glides on before it snaps.
    ev.PointerDown({150, 300});
    ev.PointerMove({150, 280});
    for (int i = 1; i <= 14; ++i) {
        ev.PointerMove({150, 280.0f - 10 * i});
        Frames(4);
    }
    // Released without a still pause, at 10 units per 4 frames, or 1.5 rows a second. The drag
    // ends at 5.4, which would snap to 5 by itself, so reaching 6 or more takes a glide.
    ev.PointerUp({150, 140});
    Frames(120);
    EXPECT_GE(view.Position(), 6);
    EXPECT_FLOAT_EQ(view.Position(), static_cast<float>(view.SelectedIndex()));
}

TEST_F(SnapScrollViewTest, TheMouseWheelStepsAndSnaps) {
    view.JumpTo(10);
    canvas.Events().Scroll({150, 250}, {0, 130});  // 1.3 rows on
    EXPECT_NEAR(view.Position(), 11.3f, 1e-4);
    Frames(60);
    EXPECT_FLOAT_EQ(view.Position(), 11);
    EXPECT_EQ(view.SelectedIndex(), 11);
}

// A notch of a mouse wheel (here 1.2 rows) is one item however many come in a row; a
// touchpad's fine steps glide and snap to the nearest item.
TEST_F(SnapScrollViewTest, WheelNotchesStepWholeItems) {
    struct Case {
        const char* what;
        std::vector<float> steps;  // rows, one wheel event each
        int expected;
    };
    const Case cases[] = {
        {"one notch down", {1.2f}, 11},
        {"three notches down", {1.2f, 1.2f, 1.2f}, 13},
        {"five notches up", {-1.2f, -1.2f, -1.2f, -1.2f, -1.2f}, 5},
        {"down and back up", {1.2f, 1.2f, -1.2f}, 11},
        {"fine steps", {0.3f, 0.3f, 0.3f, 0.3f}, 11},
        {"fine steps backwards", {-0.2f, -0.2f}, 10},
    };
    for (const Case& c : cases) {
        view.JumpTo(10);
        for (float rows : c.steps) {
            canvas.Events().Scroll({150, 250}, {0, rows * 100});
            Frames(2);
        }
        Frames(60);
        EXPECT_FLOAT_EQ(view.Position(), float(c.expected)) << c.what;
        EXPECT_EQ(view.SelectedIndex(), c.expected) << c.what;
    }
}

TEST_F(SnapScrollViewTest, ScrollKeysStepByItems) {
    struct Case {
        Key key;
        int from;
        int to;
    };
    // Five rows show: a page is five items; the ends are the first and the last.
    const Case cases[] = {{Key::Down, 10, 11}, {Key::Up, 10, 9},       {Key::PageDown, 10, 15},
                          {Key::PageUp, 10, 5}, {Key::PageUp, 2, 0},   {Key::Home, 10, 0},
                          {Key::End, 10, 729},  {Key::Down, 729, 729}, {Key::Up, 0, 0}};
    canvas.Events().PointerMove({150, 250});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.key)) + " from " + std::to_string(c.from));
        view.JumpTo(c.from);
        canvas.Events().KeyDown(c.key);
        Frames(60);
        EXPECT_FLOAT_EQ(view.Position(), float(c.to));
        EXPECT_EQ(view.SelectedIndex(), c.to);
    }
}

TEST_F(SnapScrollViewTest, StaysWithinItsItems) {
    view.JumpTo(0);
    EventSystem& ev = canvas.Events();
    ev.PointerDown({150, 100});
    ev.PointerMove({150, 120});
    ev.PointerMove({150, 420});  // pulled past the first item
    // The finger moved 300 from the drag's start at 120, which is three rows, so a pull without
    // resistance would give exactly -3.
    EXPECT_LT(view.Position(), 0);
    EXPECT_GT(view.Position(), -3);  // follows less than the finger
    ev.PointerUp({150, 420});
    Frames(30);
    EXPECT_FLOAT_EQ(view.Position(), 0);

    // An empty list must accept a jump to an item it doesn't have and show no cells.
    view.SetTotalCount(0);
    view.JumpTo(3);
    EXPECT_TRUE(view.VisibleCells().empty());
}

}  // namespace
}  // namespace engine::ui
