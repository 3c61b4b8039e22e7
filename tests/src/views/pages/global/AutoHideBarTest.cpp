/*
 * Follows a scroll bar's opacity over time to check when it hides itself. ScrollTo stands for a
 * user's scroll: it sets the bar's value and then tells the hider, which waits about a second and
 * fades the bar out over half a second. The tests place further scrolls before, during and after
 * that fade.
 */
#include "src/views/pages/global/AutoHideBar.h"

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "src/views/pages/global/ScrollBar.h"
#include "tests/src/views/pages/global/UiScene.h"

namespace KeltoProject {
namespace {

class AutoHideBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _app.scene.Start();
        _autoHide.Inithis();
    }

    float Alpha() const { return _autoHide.thisCan->Alpha(); }
    void ScrollTo(float value) {
        // The value comes first because StartHideBar depends on it: at 1, the top, it shows the
        // bar without asking for a new hide.
        _bar.SetValue(value);
        _autoHide.StartHideBar();
    }

    Testing::UiScene _app;
    ScrollBar _bar{_app.Root().Add("Page").Stretch()};
    AutoHideBar& _autoHide = _app.scene.Add<AutoHideBar>(_bar);
};

TEST_F(AutoHideBarTest, FadesOutAfterScrollingStops) {
    ScrollTo(0.5f);
    _app.Run(0.9);
    EXPECT_EQ(Alpha(), 1);
    _app.Run(0.35);  // 0.25 s into the half-second fade
    EXPECT_GT(Alpha(), 0);
    EXPECT_LT(Alpha(), 1);
    _app.Run(0.35);
    EXPECT_EQ(Alpha(), 0);
}

TEST_F(AutoHideBarTest, EveryScrollPostponesTheHide) {
    ScrollTo(0.5f);
    _app.Run(0.8);
    ScrollTo(0.4f);
    // The second scroll at 0.8 s moves the hide to 1.8 s and the end of the fade to 2.3 s, so the
    // bar is full at 1.6 s and gone at 2.4 s.
    _app.Run(0.8);  // 1.6 s after the first scroll
    EXPECT_EQ(Alpha(), 1);
    _app.Run(0.8);
    EXPECT_EQ(Alpha(), 0);
}

TEST_F(AutoHideBarTest, ScrollingDuringTheFadeShowsTheBarAgain) {
    ScrollTo(0.5f);
    _app.Run(1.25);
    ASSERT_LT(Alpha(), 1);
    ScrollTo(0.3f);
    EXPECT_EQ(Alpha(), 1);
    // The old fade would have reached 0 by 1.5 s, while the new wait is not yet over.
    _app.Run(0.5);  // the old fade is stopped, not just overtaken
    EXPECT_EQ(Alpha(), 1);
}

TEST_F(AutoHideBarTest, AtTheTopTheBarShowsButAPendingHideStillComes) {
    ScrollTo(0.5f);
    _app.Run(0.5);
    ScrollTo(1);
    EXPECT_EQ(Alpha(), 1);
    EXPECT_TRUE(_autoHide.HidePending());
    // That hide was requested at time 0, so its fade ends at 1.5 s; this check is at 1.6 s.
    _app.Run(1.1);  // the hide asked for at 0.5 came
    EXPECT_EQ(Alpha(), 0);

    // At the top with nothing pending the bar just stays.
    ScrollTo(1);
    _app.Run(2);
    EXPECT_EQ(Alpha(), 1);
}

TEST_F(AutoHideBarTest, InactiveBarIgnoresScrolling) {
    _bar.Root().SetActive(false);
    ScrollTo(0.5f);
    EXPECT_FALSE(_autoHide.HidePending());
}

TEST_F(AutoHideBarTest, InithisResetsToTheTopFullyShown) {
    ScrollTo(0.5f);
    // Stops inside the fade, so Inithis has to end a running fade as well as reset the value.
    _app.Run(1.2);
    _autoHide.Inithis();
    EXPECT_EQ(_bar.Value(), 1);
    EXPECT_EQ(Alpha(), 1);
    EXPECT_FALSE(_autoHide.HidePending());
    _app.Run(2);
    EXPECT_EQ(Alpha(), 1);
}

}  // namespace
}  // namespace KeltoProject
