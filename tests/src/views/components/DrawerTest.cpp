/*
 * Checks a side panel with a dimming mask, opened and closed at once by Set or over time by Move.
 * Make adds a drawer to the running scene and initialises it; the tests then read the panel
 * position, the mask alpha and whether the root is active. A closed drawer ends with its root
 * inactive, and an animated close keeps it active until the slide is over.
 */
#include "src/views/components/Drawer.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "tests/src/views/pages/global/UiScene.h"

namespace KeltoProject::UiComponent {
namespace {

class DrawerTest : public ::testing::Test {
  protected:
    void SetUp() override { _app.scene.Start(); }

    Drawer& Make(DrawerDirection direction) {
        auto& drawer = _app.scene.Add<Drawer>(_app.Root(), direction, 600.0f);
        // Init is called by hand here, before any Set or Move.
        drawer.Init();
        return drawer;
    }

    Testing::UiScene _app;
};

// The anchored x counts from the drawer's own edge. On a canvas 1080 wide an open right panel at
// -600 therefore starts at 1080 - 600 = 480, and a closed one at 0 starts just off screen at 1080.
TEST_F(DrawerTest, SetPlacesThePanelAtItsEdge) {
    struct Case {
        DrawerDirection direction;
        bool open;
        float panelX;     // anchored x
        float panelLeft;  // on screen
    };
    const Case cases[] = {
        {DrawerDirection::Left, true, 0, 0},
        {DrawerDirection::Left, false, -600, -600},
        {DrawerDirection::Right, true, -600, 480},
        {DrawerDirection::Right, false, 0, 1080},
    };
    for (const auto& c : cases) {
        Drawer& drawer = Make(c.direction);
        drawer.Set(c.open);
        const auto rect = drawer.Content->WorldRect();
        EXPECT_EQ(drawer.Content->AnchoredPosition().x, c.panelX);
        EXPECT_FLOAT_EQ(rect.x, c.panelLeft);
        EXPECT_FLOAT_EQ(rect.width, 600);
        EXPECT_FLOAT_EQ(rect.height, _app.Canvas().Height());
        EXPECT_EQ(drawer.Root().ActiveSelf(), c.open);
        EXPECT_FLOAT_EQ(drawer.Mask->GetColor().a, c.open ? 0.5f : 0);
        // Each case removes its drawer so that the next one is alone under the root.
        _app.scene.Destroy(drawer);
    }
}

// The left panel covers x from 0 to 600 and the right one from 480 to 1080, so each pair of taps
// falls on both sides of the panel's inner edge.
TEST_F(DrawerTest, TapBesideThePanelCloses) {
    struct Case {
        DrawerDirection direction;
        float x;
        bool closes;
    };
    const Case cases[] = {
        {DrawerDirection::Left, 650, true},
        {DrawerDirection::Left, 550, false},  // on the panel
        {DrawerDirection::Right, 400, true},
        {DrawerDirection::Right, 500, false},
    };
    for (const auto& c : cases) {
        Drawer& drawer = Make(c.direction);
        drawer.Set(true);
        _app.Tap({c.x, 1000});
        // Long enough for the closing slide to end, which is when the root goes inactive.
        _app.Run(0.3);
        EXPECT_EQ(drawer.Root().ActiveSelf(), !c.closes) << c.x;
        EXPECT_EQ(drawer.IsOpen(), !c.closes) << c.x;
        _app.scene.Destroy(drawer);
    }
}

// The reading at 0.1 s must fall strictly between the ends, which rules out a jump; by 0.3 s the
// values must be exactly at their ends.
TEST_F(DrawerTest, MoveSlidesAndFadesThenDeactivatesWhenClosed) {
    Drawer& drawer = Make(DrawerDirection::Left);
    drawer.Move(true);
    EXPECT_TRUE(drawer.Root().ActiveSelf());
    _app.Run(0.1);
    EXPECT_GT(drawer.Content->AnchoredPosition().x, -600);
    EXPECT_LT(drawer.Content->AnchoredPosition().x, 0);
    _app.Run(0.2);
    EXPECT_EQ(drawer.Content->AnchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(drawer.Mask->GetColor().a, 0.5f);

    drawer.Move(false);
    _app.Run(0.1);
    EXPECT_TRUE(drawer.Root().ActiveSelf());
    _app.Run(0.2);
    EXPECT_FALSE(drawer.Root().ActiveSelf());
    EXPECT_EQ(drawer.Content->AnchoredPosition().x, -600);
    EXPECT_EQ(drawer.Mask->GetColor().a, 0);
}

// The second Move starts while the first is still sliding out. Running 0.5 s outlasts both, so a
// deactivation left over from the interrupted close would show up as an inactive root.
TEST_F(DrawerTest, ReopeningWhileClosingStaysOpen) {
    Drawer& drawer = Make(DrawerDirection::Right);
    drawer.Set(true);
    drawer.Move(false);
    _app.Run(0.1);
    drawer.Move(true);
    _app.Run(0.5);
    EXPECT_TRUE(drawer.Root().ActiveSelf());
    EXPECT_EQ(drawer.Content->AnchoredPosition().x, -600);
    EXPECT_FLOAT_EQ(drawer.Mask->GetColor().a, 0.5f);
}

}  // namespace
}  // namespace KeltoProject::UiComponent
