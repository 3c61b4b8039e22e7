/*
 * Checks the loading overlay: its text, its fade, whether it catches input, and its spinner. The
 * fixture repeats the start-up sequence, Init and then Display(false), so a test begins with an
 * active but transparent overlay that lets input through. From there Display switches everything,
 * and frames are run to watch the fade and the rotation.
 */
#include "src/views/pages/global/Loading.h"

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/src/views/pages/global/UiScene.h"

namespace KeltoProject::UiViews::Global {
namespace {

class LoadingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _app.scene.Start();
        // As the router does at start-up.
        _loading.Init();
        _loading.Display(false);
    }

    Testing::UiScene _app;
    Loading& _loading = _app.scene.Add<Loading>(_app.Root());
};

// Works without the fixture, whose SetUp would already have called Init and hidden the inactive
// state.
TEST(LoadingCreation, StartsInactiveUntilInit) {
    Testing::UiScene app;
    auto& loading = app.scene.Add<Loading>(app.Root());
    EXPECT_EQ(Loading::GetInstance(), &loading);
    EXPECT_FALSE(loading.Root().ActiveSelf());
    loading.Init();
    EXPECT_TRUE(loading.Root().ActiveSelf());
}

TEST_F(LoadingTest, ShowsTextAndCatchesInputWhileShown) {
    EXPECT_TRUE(_loading.Root().ActiveSelf());
    EXPECT_EQ(_loading.Group().Alpha(), 0);
    EXPECT_FALSE(_loading.Group().BlocksRaycasts());

    _loading.Display(true, 0.1f, "检查中");
    EXPECT_EQ(_loading.TextCmp->Value(), "检查中");
    EXPECT_TRUE(_loading.Group().BlocksRaycasts());
    _app.Run(0.15);
    EXPECT_EQ(_loading.Group().Alpha(), 1);
    // Anywhere on screen lands on the overlay.
    EXPECT_EQ(_app.Canvas().Events().Raycast({20, 20}), &_loading.Root());

    // Leaving out the text clears the previous one, so an old message cannot reappear.
    _loading.Display(true);
    EXPECT_EQ(_loading.TextCmp->Value(), "");
}

TEST_F(LoadingTest, ShowingActivatesAnInactiveOverlay) {
    _loading.Root().SetActive(false);
    _loading.Display(true, 0.05f, "发送中");
    EXPECT_TRUE(_loading.Root().ActiveSelf());
}

TEST_F(LoadingTest, SpinsClockwiseOnceASecond) {
    _loading.Display(true, 0.05f, "识别中");
    EXPECT_TRUE(_loading.Spinning());
    _app.Run(0.25);
    // A clockwise turn counts downwards at 360 degrees a second, so 0.25 s gives -90. One frame is
    // 6 degrees, and the margin of 7 allows for being a frame off.
    EXPECT_NEAR(_loading.Img->Rotation(), -90, 7);
    _app.Run(0.5);
    EXPECT_NEAR(_loading.Img->Rotation(), -270, 7);
    _app.Run(0.5);  // next turn, from upright again
    EXPECT_NEAR(_loading.Img->Rotation(), -90, 7);
}

TEST_F(LoadingTest, HidingStopsTheSpinnerUprightForTheNextShowing) {
    _loading.Display(true, 0.05f, "识别中");
    _app.Run(0.4);
    // Makes sure the spinner has really turned, or the check for 0 after hiding would prove
    // nothing.
    ASSERT_LT(_loading.Img->Rotation(), -20);

    _loading.Display(false, 0.1f);
    EXPECT_FALSE(_loading.Spinning());
    // The spinner is upright at once, although the overlay itself still has 0.1 s of fading ahead.
    EXPECT_EQ(_loading.Img->Rotation(), 0);
    EXPECT_FALSE(_loading.Group().BlocksRaycasts());
    _app.Run(0.5);
    EXPECT_EQ(_loading.Img->Rotation(), 0);
    EXPECT_EQ(_loading.Group().Alpha(), 0);

    _loading.Display(true, 0.05f, "检查中");
    _app.Run(0.25);
    EXPECT_NEAR(_loading.Img->Rotation(), -90, 7);
}

TEST_F(LoadingTest, ShowingAgainRestartsTheSpinFromUpright) {
    _loading.Display(true, 0.05f, "发送中");
    _app.Run(0.6);
    _loading.Display(true, 0.05f, "发送中");
    EXPECT_EQ(_loading.Img->Rotation(), 0);
    // Had the first spin gone on from 0.6 s, the angle would now be near -306 instead of -90.
    _app.Run(0.25);
    EXPECT_NEAR(_loading.Img->Rotation(), -90, 7);
}

}  // namespace
}  // namespace KeltoProject::UiViews::Global
