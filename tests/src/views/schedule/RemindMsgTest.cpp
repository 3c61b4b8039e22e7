/*
 * Checks the reminder banner against the clock: ShowMsg sets the text and brings the banner in,
 * then it stays, fades and moves back up. Each test starts from a hidden banner, runs virtual time
 * to just before or after a change, and reads alpha, position and text from the nodes.
 */
#include "src/views/schedule/RemindMsg.h"

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "src/core/Main.h"
#include "tests/src/views/ViewsScene.h"

namespace KeltoProject::UiViews::Schedule {
namespace {

class RemindMsgTest : public ::testing::Test {
  protected:
    RemindMsgTest() {
        // A static shared by the whole test program, so it is zeroed before Init and again after
        // the test; a value left behind would shift the banner elsewhere.
        Main::UnsafeHeight = 0;
        banner = &app.Scene().Add<RemindMsg>(app.Root());
        banner->Init();
        app.Scene().Start();
    }
    ~RemindMsgTest() override { Main::UnsafeHeight = 0; }

    float Alpha() const { return banner->root->Group().Alpha(); }
    std::string Text() const { return banner->Content->Get<engine::ui::Text>()->Value(); }

    Testing::ViewsScene app;
    RemindMsg* banner = nullptr;
};

TEST_F(RemindMsgTest, DropsInStaysAndLeaves) {
    EXPECT_FLOAT_EQ(Alpha(), 0);
    banner->ShowMsg("喝水时间到啦~");
    EXPECT_EQ(Text(), "喝水时间到啦~");
    app.Run(0.45);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_TRUE(banner->root->Group().BlocksRaycasts());
    const float shownY = banner->root->AnchoredPosition().y;
    app.Run(3.95);  // 4.4 s in: still showing
    EXPECT_FLOAT_EQ(Alpha(), 1);
    app.Run(0.6);  // 5.0 s: the 4.5 s stay and the 0.4 s fade out are over
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_FALSE(banner->root->Group().BlocksRaycasts());
    EXPECT_GT(banner->root->AnchoredPosition().y, shownY);  // back up where it hides
}

TEST_F(RemindMsgTest, ANewerMessageReplacesAtOnceAndGetsItsOwnStay) {
    banner->ShowMsg("第一条时间到啦~");
    app.Run(1);
    banner->ShowMsg("第二条时间到啦~");
    EXPECT_EQ(Text(), "第二条时间到啦~");
    app.Run(4.2);  // 5.2 s after the first: the first's display would be gone by now
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_EQ(Text(), "第二条时间到啦~");
    app.Run(0.8);  // 4.5 s + 0.4 s after the second
    EXPECT_FLOAT_EQ(Alpha(), 0);
}

TEST_F(RemindMsgTest, TheInsetMovesBothPositions) {
    struct Case {
        float unsafe;
        float inset;
    };
    // A report of -80 counts as 80: shown at -30 - 80 = -110, hidden at -10 - 80 = -90.
    for (const Case c : {Case{0, 96.9f}, Case{-80, 80}, Case{120, 120}}) {
        Main::UnsafeHeight = c.unsafe;
        banner->Init();
        banner->ShowMsg("到点啦");
        app.Run(0.5);
        EXPECT_FLOAT_EQ(banner->root->AnchoredPosition().y, -30 - c.inset) << c.unsafe;
        // Clear hides at once: no time runs before the two checks that follow.
        banner->Clear();
        EXPECT_FLOAT_EQ(Alpha(), 0);
        EXPECT_FLOAT_EQ(banner->root->AnchoredPosition().y, -10 - c.inset) << c.unsafe;
    }
}

TEST_F(RemindMsgTest, ALongTextIsCutToTheBanner) {
    const std::string longText = std::string(80, 'M') + "时间到啦~";
    banner->ShowMsg(longText);
    EXPECT_TRUE(Text().ends_with("\u2026")) << Text();
    // size() counts bytes and the ellipsis takes three of them in UTF-8, so more than that must
    // have been cut.
    EXPECT_LT(Text().size(), longText.size());
}

}  // namespace
}  // namespace KeltoProject::UiViews::Schedule
