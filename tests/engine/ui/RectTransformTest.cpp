/*
 * Checks how nodes turn anchors, pivots, offsets, scale and rotation into rectangles on the
 * canvas, and how the node tree handles lookup, visibility, change tracking and lifetime.
 * Positions and offsets are given with y upwards, while resulting rectangles are measured from the
 * canvas's top-left with y downwards, so most expected values include a flip. Geometry is read
 * straight after a change, with no update call between. The change-tracking tests watch two
 * signals: a version that rises when everything must repaint, and a damage box for changes that
 * stay local.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"

namespace engine::ui {
namespace {

// Compares each side on its own, so a failure names the value that is off; the tolerance covers
// float rounding through nested transforms.
void ExpectRect(const Rect& r, Rect want) {
    EXPECT_NEAR(r.x, want.x, 1e-3);
    EXPECT_NEAR(r.y, want.y, 1e-3);
    EXPECT_NEAR(r.width, want.width, 1e-3);
    EXPECT_NEAR(r.height, want.height, 1e-3);
}

// Anchors are fractions of the parent measured from its bottom-left. Where the two anchors differ
// on an axis, size is added to the span between them, so -40 across a width of 1080 means 1040.
struct PlacementCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    Rect want;  // canvas units from the top-left
};

TEST(RectTransform, AnchorsPivotsAndPositionsOnTheCanvas) {
    // In the bottom-right case the anchor is the corner (1080, 2340). The position (-10, 20) puts
    // the pivot at (1070, 2320), and as the pivot is the node's own bottom-right corner,
    // subtracting 100 by 80 gives (970, 2240).
    const PlacementCase cases[] = {
        {"top centre, 300 down",
         {0.5f, 1},
         {0.5f, 1},
         {0.5f, 0.5f},
         {0, -300},
         {600, 200},
         {240, 200, 600, 200}},
        {"top-left corner pivot", {0, 1}, {0, 1}, {0, 1}, {50, -60}, {100, 80}, {50, 60, 100, 80}},
        {"bottom-right corner pivot",
         {1, 0},
         {1, 0},
         {1, 0},
         {-10, 20},
         {100, 80},
         {970, 2240, 100, 80}},
        {"centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         {490, 1120, 100, 100}},
        {"stretched across, 150 high at the bottom",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 0},
         {-40, 150},
         {20, 2190, 1040, 150}},
        {"stretched over all, inset 10",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         {10, 10, 1060, 2320}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(2340);
        Node& n = canvas.Root()
                      .Add("N")
                      .Anchor(c.anchorMin, c.anchorMax)
                      .Pivot(c.pivot)
                      .Pos(c.pos)
                      .Size(c.size);
        ExpectRect(n.WorldRect(), c.want);
    }
}

TEST(RectTransform, OffsetsMoveOneEdgeAndKeepTheOther) {
    Canvas canvas(2000);
    // The first pair insets left and bottom, the second right and top. On 1080 by 2000 the box
    // starts at x 10, y 40 and measures 1080 - 40 by 2000 - 60.
    Node& n = canvas.Root().Add("Panel").Stretch({10, 20}, {-30, -40});
    ExpectRect(n.WorldRect(), {10, 40, 1040, 1940});
    EXPECT_EQ(n.OffsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(n.OffsetMax(), (Vec2{-30, -40}));

    // The width shrinks by the same 90 units that the left edge moves: 1040 - 90 = 950.
    n.SetOffsetMin({100, 20});  // left edge moves, right edge stays
    ExpectRect(n.WorldRect(), {100, 40, 950, 1940});
    EXPECT_EQ(n.OffsetMax(), (Vec2{-30, -40}));

    // Offsets are independent of the pivot: the same edges with another pivot.
    n.SetPivot({0, 1});
    n.Offsets({10, 20}, {-30, -40});
    ExpectRect(n.WorldRect(), {10, 40, 1040, 1940});
}

TEST(RectTransform, StretchedChildrenFollowTheirParent) {
    Canvas canvas(2340);
    // The panel's centre is (540 + 100, 1170 + 50) = (640, 1220); the -50 moves it down. Half of
    // 800 by 1000 back from there gives the corner (240, 720).
    Node& panel = canvas.Root().Add("Panel").Anchor({0.5f, 0.5f}).Size({800, 1000}).Pos({100, -50});
    Node& header = panel.Add("Header").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, 120});
    // Leaves 140 at the top, which is the header's 120 plus a gap of 20, so the body starts at y
    // 860.
    Node& body = panel.Add("Body").Stretch({20, 20}, {-20, -140});
    Node& knob = body.Add("Knob").Anchor({1, 0.5f}).Pivot({1, 0.5f}).Size({50, 50});

    ExpectRect(panel.WorldRect(), {240, 720, 800, 1000});
    ExpectRect(header.WorldRect(), {240, 720, 800, 120});
    ExpectRect(body.WorldRect(), {260, 860, 760, 840});
    ExpectRect(knob.WorldRect(), {970, 1255, 50, 50});

    // The panel shrinks about its centre, so its left edge moves from 240 to 340 and its right
    // edge from 1040 to 940. The body keeps its insets of 20, and the knob stays on the body's
    // right edge at 920.
    panel.Size({600, 1000});  // children stretch with the parent
    ExpectRect(body.WorldRect(), {360, 860, 560, 840});
    ExpectRect(knob.WorldRect(), {870, 1255, 50, 50});
}

TEST(RectTransform, ScaleAndRotationTurnAboutThePivot) {
    Canvas canvas(2340);
    Node& n = canvas.Root().Add("N").Size({200, 100});
    n.Rotate(90);
    // For a turned node the rectangle is the box around it: a quarter turn swaps 200 by 100 into
    // 100 by 200 about the same centre.
    ExpectRect(n.WorldRect(), {490, 1070, 100, 200});
    n.Rotate(0).Scale(2);
    ExpectRect(n.WorldRect(), {340, 1070, 400, 200});

    // Pivot at the left edge: scaling grows to the right only.
    n.Pivot({0, 0.5f}).Pos({-100, 0}).Scale({2, 1});
    // The pivot lies at x 540 - 100 = 440 and stays there, so doubling the width of 200 reaches to
    // 840.
    ExpectRect(n.WorldRect(), {440, 1120, 400, 100});

    // A child of a scaled parent is scaled too.
    Node& child = n.Add("C").Stretch();
    ExpectRect(child.WorldRect(), {440, 1120, 400, 100});
}

TEST(RectTransform, PointTestsFollowRotation) {
    Canvas canvas(2340);
    Node& bar = canvas.Root().Add("Bar").Size({400, 40});  // centred at (540, 1170)
    // Lying flat the bar covers x 340 to 740 and y 1150 to 1190. After a quarter turn it covers x
    // 520 to 560 and y 970 to 1370, so the two probe points swap their answers.
    EXPECT_TRUE(bar.ContainsCanvasPoint({720, 1170}));
    EXPECT_FALSE(bar.ContainsCanvasPoint({540, 1300}));
    bar.Rotate(90);
    EXPECT_FALSE(bar.ContainsCanvasPoint({720, 1170}));
    EXPECT_TRUE(bar.ContainsCanvasPoint({540, 1300}));

    // Local positions are y-up from the pivot.
    bar.Rotate(0);
    // The point is 20 to the right of the pivot and 10 above it; a smaller canvas y gives a
    // positive local y.
    const Vec2 local = bar.CanvasToLocal({560, 1160});
    EXPECT_NEAR(local.x, 20, 1e-3);
    EXPECT_NEAR(local.y, 10, 1e-3);
}

TEST(RectTransform, CanvasHeightFollowsTheScreenAspect) {
    Canvas canvas;
    // Returns the pixels per canvas unit. The width stays 1080 units, so 540 pixels give 0.5, and
    // the height becomes 1170 / 0.5 = 2340.
    EXPECT_FLOAT_EQ(canvas.FitScreen(540, 1170), 0.5f);
    EXPECT_FLOAT_EQ(canvas.Height(), 2340);
    Node& bottom = canvas.Root().Add("Bottom").Anchor({0.5f, 0}).Pivot({0.5f, 0}).Size({100, 100});
    EXPECT_FLOAT_EQ(bottom.WorldRect().y, 2240);
    canvas.FitScreen(1080, 1920);
    // The node itself was not touched: its bottom anchor follows the new height, 1920 - 100 =
    // 1820.
    EXPECT_FLOAT_EQ(bottom.WorldRect().y, 1820);
}

TEST(NodeTree, PathsFindsAndScriptMatches) {
    Canvas canvas(2340);
    Node& page = canvas.Root().Add("Tutorial");
    Node& step = page.Add("Step1");
    Node& next1 = step.Add("BtnNext");
    Node& next2 = canvas.Root().Add("Other").Add("BtnNext");
    EXPECT_EQ(next1.Path(), "Canvas/Tutorial/Step1/BtnNext");
    EXPECT_EQ(canvas.Root().Find("Tutorial/Step1/BtnNext"), &next1);
    // Find wants each step of the path, so leaving out Step1 finds nothing.
    EXPECT_EQ(canvas.Root().Find("Tutorial/BtnNext"), nullptr);
    // Two nodes have this name; the one that comes first in the tree is returned.
    EXPECT_EQ(canvas.Root().FindDeep("BtnNext"), &next1);

    // Match may skip levels as long as the named ancestors appear in order. The button under Other
    // is left out because it has no Tutorial above it.
    EXPECT_EQ(canvas.Match("Tutorial/BtnNext"), std::vector<Node*>{&next1});
    EXPECT_EQ(canvas.Match("Canvas/Tutorial/Step1/BtnNext"), std::vector<Node*>{&next1});
    EXPECT_EQ(canvas.Match("Step1/Tutorial/BtnNext"), std::vector<Node*>{});  // order matters
    EXPECT_EQ(canvas.Match("BtnNext").size(), 2u);
    next2.Alpha(0);  // invisible nodes never match
    EXPECT_EQ(canvas.Match("BtnNext"), std::vector<Node*>{&next1});
    page.SetActive(false);
    // One button is hidden by its inactive page, the other still by its zero alpha.
    EXPECT_TRUE(canvas.Match("BtnNext").empty());
}

TEST(NodeTree, VisibilityAlphaAndVersion) {
    Canvas canvas(2340);
    Node& a = canvas.Root().Add("A").Alpha(0.5f);
    Node& b = a.Add("B").Alpha(0.5f);
    // Alphas multiply down the tree: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(b.EffectiveAlpha(), 0.25f);
    EXPECT_TRUE(b.Visible());

    const uint64_t v = canvas.Version();
    b.Pos({1, 2});
    EXPECT_GT(canvas.Version(), v);
    const uint64_t v2 = canvas.Version();
    b.Pos({1, 2});  // no change, no new version
    EXPECT_EQ(canvas.Version(), v2);

    // A frame with nothing moving does not change the version, layout pass included.
    canvas.Root().Add("Grid").Ensure<GridLayout>();
    canvas.Root().Find("Grid")->Add("Cell");
    // The first update lets the grid place its new cell, which may still count as a change. Later
    // passes write the same places again and must not raise the version, or an idle screen would
    // never settle.
    canvas.Update(1.0f / 60);
    const uint64_t settled = canvas.Version();
    canvas.Update(1.0f / 60);
    canvas.Update(1.0f / 60);
    EXPECT_EQ(canvas.Version(), settled);

    a.SetActive(false);
    EXPECT_FALSE(b.ActiveInHierarchy());
    EXPECT_FALSE(b.Visible());
    // A node's own switch is untouched by its parent's, so it comes back when the parent does.
    EXPECT_TRUE(b.ActiveSelf());
}

TEST(NodeTree, ChangesBelowALocallyRepaintedNodeOnlyDamageItsBox) {
    Canvas canvas(2340);
    Node& row = canvas.Root().Add("Row").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1});
    // The promise is that whatever changes below the row stays within its box grown by 40 on each
    // side. In return such changes damage only that box.
    row.Pos({0, -500}).Size({0, 200}).SetLocalRepaint(40);
    Node& face = row.Add("Face").Stretch({40, 14}, {-40, -14});
    Node& label = face.Add("Label");
    // Throws away the damage from building the tree, so that what is read later comes from the
    // changes under test.
    canvas.TakeDamage();
    const uint64_t v = canvas.Version();
    // The row spans the full width from y 500 to 700; growing it by 40 gives x -40, y 460 and 1160
    // by 280.
    const Rect box{-40, 460, 1160, 280};  // the row, 40 more on each side

    // The face slides, its label changes, a child comes and goes: the row's box only.
    face.Pos({-300, 0});
    label.Text("完成");
    face.Add("Strip").Destroy();
    // Local changes must not raise the version, as that would repaint the whole canvas.
    EXPECT_EQ(canvas.Version(), v);
    ASSERT_TRUE(canvas.HasDamage());
    ExpectRect(canvas.TakeDamage(), box);

    // The row itself moving may uncover anything: everything repaints.
    row.Pos({0, -700});
    EXPECT_GT(canvas.Version(), v);
    // So does a change under a row that took its promise back.
    row.SetLocalRepaint(-1);
    const uint64_t v2 = canvas.Version();
    face.Pos({0, 0});
    EXPECT_GT(canvas.Version(), v2);

    // The nearest promise counts, and a node that draws nothing still repaints nothing.
    row.SetLocalRepaint(40);
    face.SetLocalRepaint(0);
    canvas.TakeDamage();
    label.Pos({10, 0});
    // The face is nearer to the label than the row and promises no margin, so the damage is
    // exactly its own box.
    ExpectRect(canvas.TakeDamage(), face.WorldRect());
    face.SetDrawsNothing(true);
    // Empties the damage again, so that the check below sees only what the label's move adds.
    canvas.TakeDamage();
    const uint64_t v3 = canvas.Version();
    label.Pos({20, 0});
    EXPECT_FALSE(canvas.HasDamage());
    EXPECT_EQ(canvas.Version(), v3);
}

TEST(NodeTree, RefsDieWithTheirNodeAndReparentingKeepsTheNode) {
    Canvas canvas(2340);
    Node& a = canvas.Root().Add("A");
    Node& b = canvas.Root().Add("B");
    Node& c = a.Add("C");
    // The reference does not keep the node alive: it follows the node through a change of parent
    // and gives null once the node is destroyed.
    NodeRef ref = c.Ref();
    c.SetParent(b);
    EXPECT_EQ(ref.Get(), &c);
    EXPECT_EQ(c.Path(), "Canvas/B/C");
    c.SetAsFirstSibling();
    b.Add("D").SetAsFirstSibling();
    // D went in front of C after C had been made first, so C is now second.
    EXPECT_EQ(c.SiblingIndex(), 1);
    // Destroying B takes its children C and D with it, which clears the reference and leaves only
    // A under the root.
    b.Destroy();
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(canvas.Root().ChildCount(), 1u);
}

}  // namespace
}  // namespace engine::ui
