#include "src/views/pages/global/MessageView.h"

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/src/views/pages/global/UiScene.h"

namespace KeltoProject {
namespace {

class MessageViewTest : public ::testing::Test {
  protected:
    void SetUp() override { _app.scene.Start(); }

    float Alpha() const { return _toast.Canvas->Alpha(); }
    std::string Shown() const { return _toast.Content->Value(); }

    Testing::UiScene _app;
    // Added before SetUp starts the scene, so the toast is started along with it.
    MessageView& _toast = _app.scene.Add<MessageView>(_app.Root());
};

TEST_F(MessageViewTest, FadesInStaysForItsSecondsAndFadesOut) {
    EXPECT_EQ(MessageView::GetInstance(), &_toast);
    EXPECT_EQ(Alpha(), 0);
    EXPECT_FALSE(_toast.Canvas->BlocksRaycasts());

    _toast.ShowMsg("保存成功", 3);
    EXPECT_EQ(Shown(), "保存成功");
    EXPECT_TRUE(_toast.Canvas->BlocksRaycasts());
    _app.Run(0.1);
    EXPECT_GT(Alpha(), 0);
    EXPECT_LT(Alpha(), 1);
    _app.Run(0.15);
    EXPECT_EQ(Alpha(), 1);
    _app.Run(2.65);  // 2.9 s after the call
    EXPECT_EQ(Alpha(), 1);
    _app.Run(0.2);  // 3.1 s: fading out, no longer catching taps
    EXPECT_LT(Alpha(), 1);
    EXPECT_FALSE(_toast.Canvas->BlocksRaycasts());
    _app.Run(0.15);
    EXPECT_EQ(Alpha(), 0);
}

// A button where the toast would sit: the toast rises above it while it shows, and sits in its
// usual place when it is hidden or let go.
TEST_F(MessageViewTest, RisesAboveWhatItKeepsClearOf) {
    auto& low = _app.Root().Add("Low").Anchor({0.5f, 0}).Pos({0, 420}).Size({240, 240});
    auto& high = _app.Root().Add("High").Anchor({0.5f, 0}).Pos({0, 640}).Size({600, 100});
    _toast.ShowMsg("您的网络已断开", 3);
    const engine::ui::Rect usual = _toast.Root().WorldRect();
    ASSERT_TRUE(usual.Overlaps(low.WorldRect()));

    _toast.KeepClearOf(low);
    _toast.ShowMsg("您的网络已断开", 3);
    EXPECT_FALSE(_toast.Root().WorldRect().Overlaps(low.WorldRect()));
    EXPECT_LT(_toast.Root().WorldRect().y, low.WorldRect().y);
    // Raised onto a second one, it goes above that too.
    ASSERT_TRUE(_toast.Root().WorldRect().Overlaps(high.WorldRect()));
    _toast.KeepClearOf(high);
    _toast.ShowMsg("您的网络已断开", 3);
    EXPECT_FALSE(_toast.Root().WorldRect().Overlaps(high.WorldRect()));
    EXPECT_FALSE(_toast.Root().WorldRect().Overlaps(low.WorldRect()));

    low.SetActive(false);
    high.SetActive(false);
    _toast.ShowMsg("您的网络已断开", 3);
    EXPECT_EQ(_toast.Root().WorldRect(), usual) << "hidden";
    low.SetActive(true);
    _toast.LetGo(low);
    _toast.ShowMsg("您的网络已断开", 3);
    EXPECT_EQ(_toast.Root().WorldRect(), usual) << "let go";
}

TEST_F(MessageViewTest, IsSizedToItsTextPlusPadding) {
    _toast.ShowMsg("您的网络已断开", 3);
    const auto size = _toast.Root().RectSize();
    // The box is measured right after the call with no frame run, so ShowMsg must size it itself.
    EXPECT_NEAR(size.x, _toast.Content->PreferredWidth() + MessageView::PaddingWidth, 3);
    EXPECT_NEAR(size.y, _toast.Content->PreferredHeight() + MessageView::PaddingHeight, 2);

    // A long message wraps inside the screen instead of running off it.
    _toast.ShowMsg("这是一条很长很长的提示信息，它一定放不进一行里面，所以要换行显示出来", 3);
    // The limit is 980 units, and the height must exceed two font sizes plus padding, which a
    // single line would not reach.
    EXPECT_LE(_toast.Root().RectSize().x, 1080 - 100);
    EXPECT_GT(_toast.Root().RectSize().y,
              _toast.Content->Style().size * 2 + MessageView::PaddingHeight);
}

TEST_F(MessageViewTest, NewMessageReplacesTheOneShowingAndCountsFromItsOwnCall) {
    _toast.ShowMsg("第一条", 3);
    _app.Run(1);
    ASSERT_EQ(Alpha(), 1);

    _toast.ShowMsg("第二条", 3);
    EXPECT_EQ(Shown(), "第二条");
    EXPECT_EQ(Alpha(), 0);  // the first one vanished at once
    _app.Run(0.25);
    EXPECT_EQ(Alpha(), 1);
    // The first message would have closed 3 s after its call, at 3 s; the second, shown at 1 s,
    // closes at 4 s. At 3.45 s only a leftover close could have hidden it.
    _app.Run(2.2);  // 3.45 s after the first call: its close must not come
    EXPECT_EQ(Alpha(), 1);
    EXPECT_EQ(Shown(), "第二条");
    _app.Run(0.8);  // 3.25 s after the second call
    EXPECT_EQ(Alpha(), 0);
}

TEST_F(MessageViewTest, EmptyMessageLeavesTheToastOnScreenAlone) {
    _toast.ShowMsg("", 3);
    // No routine may be started for an empty text.
    EXPECT_FALSE(_toast.ShowMsgFunc);
    EXPECT_EQ(Alpha(), 0);

    _toast.ShowMsg("已复制", 2);
    _app.Run(1);
    _toast.ShowMsg("", 3);
    EXPECT_EQ(Shown(), "已复制");
    EXPECT_EQ(Alpha(), 1);
    // At 2.3 s the two-second message is gone; had the empty call restarted the count with its 3
    // s, it would still be showing.
    _app.Run(1.3);  // it still closes at its own time
    EXPECT_EQ(Alpha(), 0);
}

TEST_F(MessageViewTest, CatchesTapsOnlyWhileShown) {
    bool below = false;
    // Added to the same root after the toast, yet the toast must still lie on top of it while
    // shown.
    _app.Root().Add("Below").Stretch().Image(engine::ui::Color::White()).OnClick([&] {
        below = true;
    });
    _toast.ShowMsg("提示", 1);
    _app.Run(0.3);
    const auto centre = _toast.Root().WorldRect().Center();
    EXPECT_EQ(_app.Canvas().Events().Raycast(centre), &_toast.Root());
    _app.Tap(centre);
    EXPECT_FALSE(below);

    _app.Run(1);
    _app.Tap(centre);
    EXPECT_TRUE(below);
}

TEST(MessageViewInstance, IsClearedWhenDestroyedEvenMidToast) {
    Testing::UiScene app;
    auto& toast = app.scene.Add<MessageView>(app.Root());
    ASSERT_EQ(MessageView::GetInstance(), &toast);
    toast.ShowMsg("提示", 1);
    app.Run(0.1);  // mid fade-in: its routine and fade must go with it
    app.scene.Destroy(toast);
    // Runs past the time the message would have closed, so that a routine or fade left behind
    // would act on the destroyed toast here. The reference is not used after Destroy.
    app.Run(1.5);
    EXPECT_EQ(MessageView::GetInstance(), nullptr);
    EXPECT_EQ(app.Root().Find("MessageView"), nullptr);
}

}  // namespace
}  // namespace KeltoProject
