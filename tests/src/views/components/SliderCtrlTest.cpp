/*
 * Drives a slider switch by simulated taps and checks its state, block position and background
 * colour. Make puts a slider in the scene, hooks its click report to _clicks and starts the scene;
 * the tests then tap it and run frames. _onX holds the block's place in the on state, and the off
 * state is expected at its mirror image, -_onX.
 */
#include "src/views/components/SliderCtrl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/Image.h"
#include "tests/src/views/pages/global/UiScene.h"

namespace KeltoProject::UiComponent {
namespace {

::testing::AssertionResult SameColor(engine::ui::Color a, engine::ui::Color b) {
    // The four channel differences are summed, so the tolerance below covers the whole colour and
    // not each channel.
    const float d =
        std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a);
    if (d < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colours differ by " << d;
}

class SliderCtrlTest : public ::testing::Test {
  protected:
    SliderCtrl& Make(bool defaultStatus) {
        auto& slider = _app.scene.Add<SliderCtrl>(_app.Root(), defaultStatus);
        // Read before the scene starts, while the block still stands where it was built; a slider
        // starting off would have moved it to -_onX afterwards.
        _onX = slider.Block->AnchoredPosition().x;
        slider.OnClick = [this](bool on) { _clicks.push_back(on); };
        _app.scene.Start();
        return slider;
    }
    static engine::ui::Color Background(const SliderCtrl& s) {
        return s.Root().Get<engine::ui::Image>()->GetColor();
    }

    Testing::UiScene _app;
    float _onX = 0;
    std::vector<bool> _clicks;
};

TEST_F(SliderCtrlTest, StartsAtItsDefaultAtOnce) {
    SliderCtrl& off = Make(false);
    ASSERT_GT(_onX, 0);
    EXPECT_FALSE(off.Status());
    EXPECT_EQ(off.Block->AnchoredPosition().x, -_onX);
    EXPECT_TRUE(SameColor(Background(off), off.UnActiveColor));

    SliderCtrl& on = Make(true);
    EXPECT_TRUE(on.Status());
    EXPECT_EQ(on.Block->AnchoredPosition().x, _onX);
    EXPECT_TRUE(SameColor(Background(on), on.ActiveColor));
}

TEST_F(SliderCtrlTest, TapSwitchesOverItsDurationAndReportsTheNewState) {
    SliderCtrl& slider = Make(false);
    _app.TapCentre(*slider.ClickArea);
    EXPECT_TRUE(slider.Status());
    EXPECT_EQ(_clicks, (std::vector<bool>{true}));
    // Five frames in, the block must be between both ends; after six more, about 0.18 s in all, it
    // must have arrived exactly.
    _app.Run(0.08);
    EXPECT_GT(slider.Block->AnchoredPosition().x, -_onX);
    EXPECT_LT(slider.Block->AnchoredPosition().x, _onX);
    _app.Run(0.1);
    EXPECT_EQ(slider.Block->AnchoredPosition().x, _onX);
    EXPECT_TRUE(SameColor(Background(slider), slider.ActiveColor));

    _app.TapCentre(*slider.ClickArea);
    _app.Run(0.2);
    EXPECT_FALSE(slider.Status());
    EXPECT_EQ(_clicks, (std::vector<bool>{true, false}));
    EXPECT_EQ(slider.Block->AnchoredPosition().x, -_onX);
    EXPECT_TRUE(SameColor(Background(slider), slider.UnActiveColor));
}

TEST_F(SliderCtrlTest, TappingAgainMidWayEndsInTheLastState) {
    SliderCtrl& slider = Make(false);
    _app.TapCentre(*slider.ClickArea);
    // Three frames leave the first move unfinished, so the second tap has to replace it or the
    // block could end at _onX.
    _app.Run(0.05);
    _app.TapCentre(*slider.ClickArea);
    _app.Run(0.3);
    EXPECT_FALSE(slider.Status());
    EXPECT_EQ(slider.Block->AnchoredPosition().x, -_onX);
    EXPECT_TRUE(SameColor(Background(slider), slider.UnActiveColor));
}

}  // namespace
}  // namespace KeltoProject::UiComponent
