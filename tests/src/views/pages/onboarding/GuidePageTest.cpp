/*
 * Tests the two-page guide: which page shows after a drag or a call to Switch, and that both
 * buttons report through OnStart. The fixture sets OnStart before Init, shows the guide without a
 * fade and counts the starts. Drag calls the page's handlers directly, and OnPage reads the result
 * from alphas and the marker colour once the tweens have run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvent.h"
#include "src/views/pages/onboarding/GuidePage.h"
#include "tests/src/views/pages/onboarding/OnboardingScene.h"

namespace KeltoProject::UiViews::Guide {
namespace {

// Colour tweens end within rounding of their target.
bool Near(engine::ui::Color a, engine::ui::Color b) {
    auto close = [](float x, float y) { return std::abs(x - y) < 1e-4f; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

struct GuidePageTest : ::testing::Test {
    Testing::OnboardingScene s;
    GuidePage& guide = s.scene.Add<GuidePage>(s.Root());
    int started = 0;

    GuidePageTest() {
        guide.OnStart = [this] { ++started; };
        guide.Init();
        guide.Display(true, 0);
        s.Run(0.1);
    }
    // No moves are sent between begin and end, so the distance between the two points decides: -51
    // goes from x 540 to 489.
    void Drag(float dx) {
        engine::ui::PointerEvent ev;
        ev.position = {540, 1200};
        guide.OnBeginDrag(ev);
        ev.position.x += dx;
        guide.OnEndDrag(ev);
        s.Run(0.3);
    }
    // During a fade this is false for both pages, so the scene has to run first.
    bool OnPage(int page) const {
        const auto* shown = page == 1 ? guide.P1 : guide.P2;
        const auto* other = page == 1 ? guide.P2 : guide.P1;
        const auto* mark = page == 1 ? guide.Process1 : guide.Process2;
        return shown->Alpha() == 1 && other->Alpha() == 0 &&
               Near(mark->Get<engine::ui::Image>()->GetColor(), guide.ProcessActiveColor);
    }
};

TEST_F(GuidePageTest, DragsLongerThanFiftyTurnThePage) {
    ASSERT_TRUE(OnPage(1));
    Drag(-50);
    EXPECT_TRUE(OnPage(1)) << "exactly 50 changes nothing";
    Drag(-51);
    EXPECT_TRUE(OnPage(2));
    EXPECT_TRUE(
        Near(guide.Process1->Get<engine::ui::Image>()->GetColor(), guide.ProcessDeactiveColor));
    Drag(50);
    EXPECT_TRUE(OnPage(2));
    Drag(51);
    EXPECT_TRUE(OnPage(1));
}

TEST_F(GuidePageTest, OtherPageNumbersAreIgnored) {
    guide.Switch(2);
    s.Run(0.3);
    // The loop starts from page 2, so a fall back to page 1 would be noticed.
    for (int page : {0, 3, -1}) {
        guide.Switch(page);
        s.Run(0.3);
        EXPECT_TRUE(OnPage(2)) << page;
    }
}

TEST_F(GuidePageTest, SkipAndStartBothStart) {
    s.TapCentre(*guide.SkipBtn);
    EXPECT_EQ(started, 1);
    guide.Switch(2);
    s.Run(0.3);
    s.TapCentre(*guide.StartBtn);
    EXPECT_EQ(started, 2);
}

}  // namespace
}  // namespace KeltoProject::UiViews::Guide
