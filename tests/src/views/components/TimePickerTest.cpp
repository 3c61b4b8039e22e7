/*
 * Checks the wheels of a time picker through what is visible in them and the value each reports as
 * chosen. The fixture adds the picker, starts the scene and runs a few frames so the lists are
 * filled before a test looks at them. Rows and Row then read the lists' active cells, while the
 * tests move a wheel by jumping, scrolling, dragging or reloading. In a looping wheel the middle
 * of three visible rows is the chosen one, so ResultVal is compared with rows[1]. Two further
 * tests build a single wheel by hand, for a list that does not loop and for one without values.
 */
#include "src/views/components/timepicker/Controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "src/views/components/timepicker/NumCellView.h"
#include "tests/src/views/pages/global/UiScene.h"

namespace KeltoProject::UiComponent {
namespace {

// Texts of the rows inside the wheel's window, top to bottom.
std::vector<std::string> Rows(const engine::ui::RecyclingList& list) {
    // Cells and window are compared in world coordinates, so the scroll offset is already included
    // in the cells' rectangles.
    const engine::ui::Rect window = list.Owner().WorldRect();
    std::vector<std::string> rows;
    for (engine::ui::ListCell* cell : list.ActiveCells()) {
        const engine::ui::Rect r = cell->GetNode().WorldRect();
        // The half unit at both edges drops rows that merely touch the window. A row ending
        // exactly at window.y is active but not visible, and without the margin rounding could
        // count it as a fourth row.
        if (r.y + r.height > window.y + 0.5f && r.y < window.y + window.height - 0.5f) {
            // The downcast holds because the wheels read here are filled with NumCellView cells; a
            // list with another cell type must not be passed in.
            rows.push_back(static_cast<NumCellView*>(cell)->Content->Value());
        }
    }
    return rows;
}

// Finds the first active cell with this text, or null if there is none. Unlike Rows it does not
// test the window, so the cell may lie outside the visible part.
const NumCellView* Row(const engine::ui::RecyclingList& list, const std::string& text) {
    for (engine::ui::ListCell* cell : list.ActiveCells()) {
        auto* view = static_cast<NumCellView*>(cell);
        if (view->Content->Value() == text) return view;
    }
    return nullptr;
}

using Strings = std::vector<std::string>;

class TimePickerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _app.scene.Start();
        _app.Run(0.1);
    }

    Testing::UiScene _app;
    // Declared after _app because its initialiser needs the scene. It is also built before SetUp
    // runs, so the picker is already in the scene when that starts.
    Controller& _picker = _app.scene.Add<Controller>(_app.Root());
};

TEST_F(TimePickerTest, WheelsStartWithTheirFirstValueInTheMiddle) {
    struct Case {
        const char* name;
        engine::ui::RecyclingList* list;
        const AbstractScrollerController* wheel;
        Strings rows;
        size_t count;
    };
    // The first row of each case is the wheel's last value, which shows that the list loops: above
    // minute 0 stands 59, and above day 1 stands 30.
    const Case cases[] = {
        {"minute", _picker.minScroller, _picker.minScrollerController.get(), {"59", "0", "1"}, 60},
        {"hour", _picker.hourScroller, _picker.hourScrollerController.get(), {"23", "0", "1"}, 24},
        {"day", _picker.daycroller, _picker.dayScrollerController.get(), {"30", "1", "2"}, 30},
        {"month",
         _picker.monthScroller,
         _picker.monthScrollerController.get(),
         {"12", "1", "2"},
         12},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.wheel, nullptr) << c.name;
        EXPECT_EQ(Rows(*c.list), c.rows) << c.name;
        EXPECT_EQ(c.wheel->ResultVal(), c.rows[1]) << c.name;
        EXPECT_EQ(c.wheel->Data().size(), c.count) << c.name;
        // The controller has to be the list's own data source, or the list would show values other
        // than those ResultVal picks from.
        EXPECT_EQ(c.list->DataSource(), c.wheel) << c.name;
    }
}

TEST_F(TimePickerTest, ChosenRowIsZoomedInAndTheOthersOut) {
    const auto& list = *_picker.minScroller;
    const NumCellView* middle = Row(list, "0");
    const NumCellView* top = Row(list, "59");
    ASSERT_NE(middle, nullptr);
    ASSERT_NE(top, nullptr);
    // Size and colour are both switched by the choice: 40 and FocusColor for the chosen row, 35
    // and DefaultColor for its neighbour.
    EXPECT_EQ(middle->Content->Style().size, 40);
    EXPECT_EQ(middle->Content->Style().color, middle->FocusColor);
    EXPECT_EQ(top->Content->Style().size, 35);
    EXPECT_EQ(top->Content->Style().color, top->DefaultColor);
    EXPECT_EQ(middle->GetNode().Name(), "item0");
    EXPECT_EQ(top->GetNode().Name(), "item59");
}

TEST_F(TimePickerTest, DayWheelOffersThirtyDaysWhateverTheMonth) {
    const auto& days = _picker.dayScrollerController->Data();
    ASSERT_EQ(days.size(), 30u);
    EXPECT_EQ(days.front(), 1);
    EXPECT_EQ(days.back(), 30);
}

TEST_F(TimePickerTest, JumpToStartPutsTheValueInTheSecondRow) {
    struct Case {
        int dataIndex;
        Strings rows;
    };
    // Index 5 puts 4 above and 6 below. Index 59 and index 0 wrap round at opposite ends, giving 0
    // below and 59 above. The jumps follow one another on the same wheel, so each also starts from
    // where the last one ended.
    const Case cases[] = {
        {5, {"4", "5", "6"}}, {59, {"58", "59", "0"}}, {1, {"0", "1", "2"}}, {0, {"59", "0", "1"}}};
    for (const auto& c : cases) {
        _picker.minScrollerController->JumpToStart(c.dataIndex);
        _app.Run(0.3);
        EXPECT_EQ(Rows(*_picker.minScroller), c.rows) << c.dataIndex;
        EXPECT_EQ(_picker.minScrollerController->ResultVal(), c.rows[1]) << c.dataIndex;
    }
}

TEST_F(TimePickerTest, ScrollingChoosesTheMiddleRow) {
    auto& list = *_picker.hourScroller;
    // Two cells on from the start moves the middle from 0 to 2. No frame is run before the checks,
    // so rows, choice and zoom must be updated within SetScrollPosition itself.
    list.SetScrollPosition(list.ScrollPosition() + 2 * AbstractScrollerController::kCellSize);
    EXPECT_EQ(Rows(list), (Strings{"1", "2", "3"}));
    EXPECT_EQ(_picker.hourScrollerController->ResultVal(), "2");
    ASSERT_NE(Row(list, "1"), nullptr);
    ASSERT_NE(Row(list, "2"), nullptr);
    // Row 1 passed through the middle on the way or was skipped, and in either case must not keep
    // the large size.
    EXPECT_EQ(Row(list, "1")->Content->Style().size, 35);
    EXPECT_EQ(Row(list, "2")->Content->Style().size, 40);
}

TEST_F(TimePickerTest, DragAndSnapLandsOnARow) {
    auto& list = *_picker.monthScroller;
    const auto centre = list.Owner().WorldRect().Center();
    auto& events = _app.Canvas().Events();
    events.PointerDown(centre);
    // Push the content up by about a row and a third, slowly enough to leave no fling.
    for (int i = 1; i <= 20; ++i) {
        // Twenty steps of 5 units make 100. The 225-unit wheel shows three rows of 75, so that is
        // 1.33 rows and the nearest row is one further on, from month 1 to month 2.
        events.PointerMove({centre.x, centre.y - 5.0f * i});
        _app.Run(1.0 / 60);
    }
    _app.Run(0.2);
    events.PointerUp({centre.x, centre.y - 100});
    // Leaves time for the snap to settle; only then are exactly three rows in the window, since a
    // wheel resting between rows would show parts of four.
    _app.Run(1.5);
    const Strings rows = Rows(list);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1], _picker.monthScrollerController->ResultVal());
    EXPECT_EQ(_picker.monthScrollerController->ResultVal(), "2");
}

TEST_F(TimePickerTest, ReloadGoesBackToTheStart) {
    // Moves well away from the start first, so that a Reload that did nothing would be noticed.
    _picker.minScrollerController->JumpToStart(30);
    _app.Run(0.3);
    _picker.minScrollerController->Reload();
    _app.Run(0.3);
    EXPECT_EQ(Rows(*_picker.minScroller), (Strings{"59", "0", "1"}));
    EXPECT_EQ(_picker.minScrollerController->ResultVal(), "0");
}

// A wheel on a list that does not loop stays at its top.
TEST(TimePickerWheel, NonLoopingListIsLeftAtTheTop) {
    Testing::UiScene app;
    app.scene.Start();
    engine::ui::Node& node = app.Root().Add("Wheel").Size({140, 225});
    auto& list = node.Ensure<engine::ui::RecyclingList>();
    list.loop = false;
    MinScrollerController wheel(&list, [](engine::ui::Node& content) {
        engine::ui::Node& cell = content.Add("item");
        return std::make_unique<NumCellView>(cell, engine::ui::Color::Hex("#888888"),
                                             engine::ui::Color::Hex("#3FB8AF"));
    });
    // The loop flag is set before Init, which decides from it how the wheel starts. Without
    // looping there is no row to put above the first value, so 0 is at the top and not in the
    // middle.
    wheel.Init();
    app.Run(0.3);
    EXPECT_EQ(list.ScrollPosition(), 0);
    EXPECT_EQ(Rows(list), (Strings{"0", "1", "2"}));
}

// A wheel without values: jumping does nothing and nothing is chosen.
class EmptyWheel : public AbstractScrollerController {
  public:
    using AbstractScrollerController::AbstractScrollerController;
    void Init() override {
        AbstractScrollerController::Init();
        // The range 1 to 0 holds nothing, so the wheel ends up initialised but with no values.
        Fill(1, 0);
    }
};

TEST(TimePickerWheel, EmptyWheelIgnoresJumps) {
    Testing::UiScene app;
    app.scene.Start();
    engine::ui::Node& node = app.Root().Add("Wheel").Size({140, 225});
    auto& list = node.Ensure<engine::ui::RecyclingList>();
    list.loop = true;
    EmptyWheel wheel(&list, [](engine::ui::Node& content) {
        return std::make_unique<NumCellView>(content.Add("item"), engine::ui::Color::Black(),
                                             engine::ui::Color::Black());
    });
    wheel.Init();
    // With no values even index 0 is out of range, so both jumps must return without moving the
    // list or indexing into the data.
    wheel.JumpToStart(0);
    wheel.JumpToStart(3);
    app.Run(0.1);
    EXPECT_EQ(list.ScrollPosition(), 0);
    EXPECT_EQ(wheel.ResultVal(), "");
    EXPECT_TRUE(list.ActiveCells().empty());
}

}  // namespace
}  // namespace KeltoProject::UiComponent
