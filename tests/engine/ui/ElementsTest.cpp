/*
 * Checks layout components, toggles and colour helpers on a small canvas, comparing computed
 * rectangles, states and colours with values worked out by hand. Grid cells are placed by a layout
 * pass or a direct Apply, while the aspect fitter has resized its node by the time its setters
 * return. Toggle tests go through both SetIsOn and real pointer events, since the group's rule has
 * to hold either way.
 */
#include <gtest/gtest.h>

#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {
namespace {

// Columns step by 300 + 50 and rows by 200 + 20 from the padding (25, 10). The four active cells
// therefore start at x 25, 375 and 725, and the last wraps to x 25, y 230.
TEST(GridLayout, PlacesActiveChildrenRowByRow) {
    Canvas canvas(2340);
    Node& grid =
        canvas.Root().Add("Grid").Anchor({0, 1}).Pivot({0, 1}).Pos({0, 0}).Size({1000, 800});
    GridLayout& layout = grid.Ensure<GridLayout>();
    layout.cellSize = {300, 200};
    layout.spacing = {50, 20};
    layout.paddingLeft = 25;
    layout.paddingTop = 10;
    layout.columns = 3;
    std::vector<Node*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(&grid.Add("Cell" + std::to_string(i)));
    cells[1]->SetActive(false);  // skipped: the others close up
    // The settings are plain fields, so the cells get their places only when a layout pass runs.
    canvas.UpdateLayout();
    EXPECT_EQ(cells[0]->WorldRect(), (Rect{25, 10, 300, 200}));
    EXPECT_EQ(cells[2]->WorldRect(), (Rect{375, 10, 300, 200}));
    EXPECT_EQ(cells[3]->WorldRect(), (Rect{725, 10, 300, 200}));
    EXPECT_EQ(cells[4]->WorldRect(), (Rect{25, 230, 300, 200}));
    // Four cells in three columns need two rows, with one gap between them.
    EXPECT_FLOAT_EQ(layout.RequiredHeight(4), 10 + 200 * 2 + 20);

    layout.columns = 0;  // as many as fit: (1000 - 25 + 50) / 350 = 2
    // The quotient 1025 / 350 is about 2.9 and is rounded down: three columns would need 1000
    // units, but only 975 are left after the padding.
    EXPECT_EQ(layout.ColumnCount(), 2);
    // Centring moves the block by half of the unused width: 975 - 650 = 325, so the first cell
    // starts at 25 + 162.5 = 187.5.
    layout.alignment = GridLayout::Alignment::UpperCenter;
    layout.Apply();
    // Two columns of 300 + 50 between, centred in the 975 left after the padding.
    EXPECT_FLOAT_EQ(cells[0]->WorldRect().x, 25 + (975 - 650) / 2.0f);
}

TEST(AspectRatioFitter, ModesSizeTheNode) {
    Canvas canvas(2000);
    struct Case {
        const char* name;
        AspectRatioFitter::Mode mode;
        Vec2 anchorMin, anchorMax, size;
        float ratio;
        Vec2 want;
    };
    using M = AspectRatioFitter::Mode;
    // The ratio is width over height and the canvas is 1080 by 2000. A controlling width of 1080
    // at ratio 2 gives a height of 540. At ratio 1, fitting takes the smaller parent side and
    // enveloping the larger one, so an enveloping node sticks out of its parent.
    const Case cases[] = {
        {"width controls height",
         M::WidthControlsHeight,
         {0, 0.5f},
         {1, 0.5f},
         {0, 10},
         2.0f,
         {1080, 540}},
        {"height controls width",
         M::HeightControlsWidth,
         {0.5f, 0},
         {0.5f, 1},
         {10, 0},
         0.5f,
         {1000, 2000}},
        {"fit in a tall parent", M::FitInParent, {0, 0}, {1, 1}, {0, 0}, 1.0f, {1080, 1080}},
        {"envelope a tall parent", M::EnvelopeParent, {0, 0}, {1, 1}, {0, 0}, 1.0f, {2000, 2000}},
        {"envelope with a wide picture",
         M::EnvelopeParent,
         {0, 0},
         {1, 1},
         {0, 0},
         16.0f / 9,
         {2000 * 16.0f / 9, 2000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node& n = canvas.Root().Add("N").Anchor(c.anchorMin, c.anchorMax).Size(c.size);
        AspectRatioFitter& f = n.Ensure<AspectRatioFitter>();
        f.SetRatio(c.ratio);
        f.SetMode(c.mode);
        // Read with no layout pass in between: the setters alone must have sized the node.
        EXPECT_NEAR(n.RectSize().x, c.want.x, 1e-2);
        EXPECT_NEAR(n.RectSize().y, c.want.y, 1e-2);
        if (c.mode == M::EnvelopeParent || c.mode == M::FitInParent) {
            EXPECT_NEAR(n.WorldRect().Center().x, 540, 1e-2);  // centred on the parent
        }
        n.Destroy();
    }
}

TEST(ToggleGroup, KeepsOneOnAndReportsChanges) {
    Canvas canvas(2340);
    ToggleGroup& group = canvas.Root().Add("Group").Ensure<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        Node& n = canvas.Root().Add("T" + std::to_string(i));
        Node& check = n.Add("Check");
        Toggle& t = n.Ensure<Toggle>();
        t.SetGraphic(check);
        t.SetGroup(&group);
        // The index is captured by value because the callback outlives the loop iteration.
        t.OnValueChanged = [&log, i](bool on) {
            log.push_back(std::to_string(i) + (on ? "+" : "-"));
        };
        toggles.push_back(&t);
    }
    toggles[0]->SetIsOn(true);
    toggles[2]->SetIsOn(true);
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_TRUE(toggles[2]->Owner().Find("Check")->ActiveSelf());
    EXPECT_FALSE(toggles[0]->Owner().Find("Check")->ActiveSelf());
    // The group switches the old toggle off before the new one reports, so a listener does not
    // hear of two toggles on at once.
    EXPECT_EQ(log, (std::vector<std::string>{"0+", "0-", "2+"}));

    // Tapping the one that is on cannot switch the group off.
    Node& t2 = toggles[2]->Owner();
    // Gives the tap a known box to land in. T2 was added after T0 and T1, so it lies on top where
    // they overlap.
    t2.Size({100, 100});
    const Vec2 c = t2.WorldRect().Center();
    canvas.Events().PointerDown(c);
    canvas.Events().PointerUp(c);
    EXPECT_TRUE(toggles[2]->IsOn());
    // With switching off allowed, the same tap now turns the toggle off and leaves the group with
    // none on.
    group.allowSwitchOff = true;
    canvas.Events().PointerDown(c);
    canvas.Events().PointerUp(c);
    EXPECT_FALSE(toggles[2]->IsOn());
    EXPECT_FALSE(group.AnyTogglesOn());

    // Destroying a toggle leaves the group consistent.
    toggles[1]->Owner().Destroy();
    EXPECT_EQ(group.Toggles().size(), 2u);
}

TEST(Gradient, InterpolatesKeysWithOffset) {
    Canvas canvas(2340);
    Gradient& g = canvas.Root().Add("Mask").Ensure<Gradient>();
    const Color teal = Color::Hex("#3FB8AF");
    // The first list holds colour keys and the second alpha keys, each a position with its value.
    // Alpha runs from 1 to 0, so position 0.25 gives 0.75, and position 2 is clamped to the last
    // key.
    g.SetKeys({{0, teal}, {1, teal}}, {{0, 1}, {1, 0}});
    EXPECT_FLOAT_EQ(g.Evaluate(0).a, 1);
    EXPECT_FLOAT_EQ(g.Evaluate(0.25f).a, 0.75f);
    EXPECT_FLOAT_EQ(g.Evaluate(2).a, 0);
    EXPECT_FLOAT_EQ(g.Evaluate(0.5f).g, teal.g);
}

// Each pair of digits is one channel over 255. The leading # is optional, a missing fourth pair
// means opaque, and a wrong length or a digit that is not hexadecimal yields black instead of an
// error.
TEST(Color, ParsesHex) {
    const Color c = Color::Hex("#3FB8AF");
    EXPECT_NEAR(c.r, 0x3F / 255.0, 1e-6);
    EXPECT_NEAR(c.b, 0xAF / 255.0, 1e-6);
    EXPECT_FLOAT_EQ(c.a, 1);
    EXPECT_NEAR(Color::Hex("00000080").a, 128 / 255.0, 1e-6);
    EXPECT_EQ(Color::Hex("#12"), Color::Black());
    EXPECT_EQ(Color::Hex("#GGGGGG"), Color::Black());
}

}  // namespace
}  // namespace engine::ui
