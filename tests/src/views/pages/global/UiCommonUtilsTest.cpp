/*
 * Checks the helpers that show or hide a canvas group, at once or by a fade. Opacity follows the
 * fade frame by frame, but the two input flags switch as soon as the call is made. The fixture
 * supplies one group in a running scene for the helpers to act on.
 */
#include "src/views/pages/global/UiCommonUtils.h"

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "tests/src/views/pages/global/UiScene.h"

namespace KeltoProject::Commons {
namespace {

class UiCommonUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override { _app.scene.Start(); }

    bool CatchesInput() const { return _group.Interactable() && _group.BlocksRaycasts(); }
    // Not the plain opposite of CatchesInput: if only one of the two flags were switched, both
    // helpers would return false and the test would fail.
    bool IgnoresInput() const { return !_group.Interactable() && !_group.BlocksRaycasts(); }

    Testing::UiScene _app;
    engine::ui::CanvasGroup& _group = _app.Root().Add("Panel").Group();
};

TEST_F(UiCommonUtilsTest, RightNowSetsOpacityAndInputAtOnce) {
    UiCommonUtils::DisplayCanvasRightNow(_group, false);
    EXPECT_EQ(_group.Alpha(), 0);
    EXPECT_TRUE(IgnoresInput());
    UiCommonUtils::DisplayCanvasRightNow(_group, true);
    EXPECT_EQ(_group.Alpha(), 1);
    EXPECT_TRUE(CatchesInput());
}

TEST_F(UiCommonUtilsTest, FadeSwitchesInputAtItsStart) {
    UiCommonUtils::DisplayCanvas(_group, false, 0.5f);
    EXPECT_TRUE(IgnoresInput());
    // No frame has run yet, so opacity is still at its old value while input is already off.
    EXPECT_EQ(_group.Alpha(), 1);
    _app.Run(0.25);
    EXPECT_GT(_group.Alpha(), 0);
    EXPECT_LT(_group.Alpha(), 1);
    _app.Run(0.3);
    EXPECT_EQ(_group.Alpha(), 0);

    UiCommonUtils::DisplayCanvas(_group, true, 0.2f);
    EXPECT_TRUE(CatchesInput());
    EXPECT_EQ(_group.Alpha(), 0);
    _app.Run(0.25);
    EXPECT_EQ(_group.Alpha(), 1);
}

TEST_F(UiCommonUtilsTest, ZeroDurationIsAtOnce) {
    UiCommonUtils::DisplayCanvas(_group, false, 0);
    // Checked without running a frame, so a zero duration must not wait for the tween runner.
    EXPECT_EQ(_group.Alpha(), 0);
}

TEST_F(UiCommonUtilsTest, NewerFadeReplacesALongerOneUnderWay) {
    UiCommonUtils::DisplayCanvas(_group, false, 1.0f);
    _app.Run(0.1);
    UiCommonUtils::DisplayCanvas(_group, true, 0.1f);
    // The new fade is over at 0.2 s; the old one would have gone on pulling opacity to 0 until 1
    // s.
    _app.Run(0.2);
    EXPECT_EQ(_group.Alpha(), 1);
    _app.Run(1.0);  // the hiding fade would have ended by now
    EXPECT_EQ(_group.Alpha(), 1);
    EXPECT_TRUE(CatchesInput());
}

TEST_F(UiCommonUtilsTest, WithTweenHandsBackTheFade) {
    bool done = false;
    auto fade = UiCommonUtils::DisplayCanvasWithTween(_group, false, 0.3f);
    // The callback can still be attached after the call, because the fade advances only when
    // frames run.
    fade->OnComplete([&] { done = true; });
    _app.Run(0.2);
    EXPECT_FALSE(done);
    _app.Run(0.15);
    EXPECT_TRUE(done);
    EXPECT_EQ(_group.Alpha(), 0);
}

}  // namespace
}  // namespace KeltoProject::Commons
