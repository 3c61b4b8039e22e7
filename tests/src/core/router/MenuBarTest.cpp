/*
 * Presses, holds and slides on the bar's microphone button and taps its tabs in the headless app,
 * then reads the router's flags, layer count and page to see what opened. The fixture takes a new
 * harness through the first run, so a test begins at layer 0 with the bar shown. Time is the
 * harness's virtual clock, moved on by Wait, so a tap of 0.3 s and a hold of 1.05 s fall reliably
 * on either side of the one-second mark.
 */
#include <gtest/gtest.h>

#include "engine/host/FakeHost.h"
#include "src/core/AndroidNativeCall.h"
#include "src/core/EventBus.h"
#include "src/core/router/MenuBar.h"
#include "src/core/router/ViewRouter.h"
#include "src/speech/SpeechRegPage.h"
#include "src/views/pages/onboarding/ProtocolTips.h"
#include "src/views/pages/onboarding/SafeTipsPage.h"
#include "src/views/pages/onboarding/Tutorial.h"
#include "tests/src/core/router/AppHarness.h"
#include "tests/src/core/router/TempDir.h"

namespace KeltoProject {
namespace {

using Testing::AppHarness;

// Past the first run, so the bar is up at once.
class MenuBarTest : public ::testing::Test {
protected:
    // The order follows the first run: the agreement is confirmed, 4 s let the note close and the
    // tutorial appear, and leaving that brings the layer count back to 0. A failed ASSERT here
    // keeps the test body from running.
    void SetUp() override {
        app = std::make_unique<AppHarness>();
        router = &app->Router();
        app->Get<::ProtocolTips>().BtnConfirm();
        app->Wait(4);
        app->Get<UiViews::Global::Tutorial::Tutorial>().BtnExit();
        app->Wait(0.5);
        ASSERT_EQ(router->layer, 0);
        ASSERT_TRUE(app->Visible("MenuBar"));
    }

    std::unique_ptr<AppHarness> app;
    // Borrowed from `app`, so it is valid only as long as the harness lives.
    ViewRouter* router = nullptr;
};

TEST_F(MenuBarTest, ATapOpensTheSpeechPageWithoutRecording) {
    app->Press("MenuBar/MicBtn1");
    app->Wait(0.3);
    app->Release("MenuBar/MicBtn1");
    EXPECT_TRUE(router->is_voice);
    EXPECT_FALSE(router->speechReg->is_auto);
    EXPECT_EQ(router->layer, 1);
    // This reaches 1.3 s after the press, past the one-second mark.
    app->Wait(1);  // the long-press timer runs out and does nothing
    EXPECT_EQ(router->layer, 1);
    EXPECT_FALSE(router->speechReg->is_auto);
}

TEST_F(MenuBarTest, HoldingOneSecondOpensAndRecordsWhileTheFingerIsDown) {
    app->Press("MenuBar/MicBtn1");
    app->Wait(1.05);
    EXPECT_TRUE(router->is_voice);
    EXPECT_TRUE(router->speechReg->is_auto);
    EXPECT_EQ(router->layer, 1);
    app->ReleaseAt(540, 2200);
    app->Wait(1);
    EXPECT_EQ(router->layer, 1) << "the release opens nothing more";
}

TEST_F(MenuBarTest, SlidingOffTheButtonCancelsBothTapAndHold) {
    app->Press("MenuBar/MicBtn1");
    app->Wait(0.3);
    // The finger leaves 0.3 s into the press, before the hold is due. The later wait runs to 1.8
    // s, so a timer that was still armed would show.
    app->MoveTo(540, 1200);
    app->ReleaseAt(540, 1200);
    app->Wait(1.5);
    EXPECT_FALSE(router->is_voice);
    EXPECT_EQ(router->layer, 0);
}

TEST_F(MenuBarTest, AnEarlierTapDoesNotLetALaterTapFireAsAHold) {
    // The second tap ends before the first tap's timer runs out; its own timer runs out later.
    app->Press("MenuBar/MicBtn1");
    // Counted from the first press, the second comes at 0.2 s and ends at 0.3 s. The timers fall
    // due at about 1.0 s and 1.2 s, and the last wait runs to 1.8 s, past both.
    app->Wait(0.1);
    app->Release("MenuBar/MicBtn1");
    app->Get<UiViews::Speech::SpeechRegPage>().BtnExit();
    app->Wait(0.1);
    app->Press("MenuBar/MicBtn1");
    app->Wait(0.1);
    app->Release("MenuBar/MicBtn1");
    app->Wait(1.5);
    EXPECT_FALSE(router->speechReg->is_auto);
    EXPECT_EQ(router->layer, 1);
}

// A device that lists no microphone.
class NoMicHost : public engine::FakeHost {
public:
    using FakeHost::FakeHost;
    bool HasMicrophone() override { return false; }
};

TEST_F(MenuBarTest, WithoutAMicrophoneTapAndHoldOpenTheSafetyTips) {
    // A local object installed by raw pointer: the previous host has to be put back before this
    // one goes out of scope.
    NoMicHost host(app->DataDir() / "nomic.jsonl");
    auto* previous = Commons::AndroidNativeCall::TarActivity();
    Commons::AndroidNativeCall::SetTarActivity(&host);
    // One press shorter than a second and one longer, so both ways of opening are tried.
    for (double hold : {0.2, 1.1}) {
        SCOPED_TRACE(hold);
        app->Press("MenuBar/MicBtn1");
        app->Wait(hold);
        app->ReleaseAt(540, 2200);
        app->Wait(0.3);
        EXPECT_FALSE(router->is_voice);
        EXPECT_EQ(router->layer, 1);
        EXPECT_TRUE(app->Visible("SafeTipsPage"));
        EXPECT_TRUE(app->ShowsText("请开启录音权限"));
        // Recycling lowers the layer count and Display(false) hides the page; the next round
        // expects exactly one layer again.
        Commons::EventBus::Emit(Commons::EventSet::RecycleLayer);
        router->safeTips->Display(false);
        app->Wait(3.5);
    }
    Commons::AndroidNativeCall::SetTarActivity(previous);
}

TEST_F(MenuBarTest, TabsSwitchPagesAndLooks) {
    MenuBar& menu = *router->menu;
    app->Tap("MenuBar/Schedule");
    EXPECT_EQ(router->CurrentPageName, ViewPageEnum::Schedule);
    EXPECT_TRUE(app->Visible("MenuBar/Bg"));
    EXPECT_TRUE(app->Visible("MenuBar/MicBtn2"));
    EXPECT_FALSE(app->Visible("MenuBar/Mask"));
    EXPECT_FALSE(app->Visible("MenuBar/MicBtn1"));
    EXPECT_TRUE(app->Visible("MenuBar/Schedule/SelIcon"));
    EXPECT_TRUE(app->Visible("MenuBar/Home/NonSelIcon"));
    // The log holds an optional, so this fails too if the companion was never told anything.
    EXPECT_EQ(app->companion.inter, false);

    // The live wallpaper forces the home page and then gives the tab back.
    menu.pauseSwitch(true);
    EXPECT_EQ(router->CurrentPageName, ViewPageEnum::Home);
    // `status1` still holds the tab to return to while the current page is already Home.
    EXPECT_EQ(menu.status1, ViewPageEnum::Schedule);
    menu.pauseSwitch(false);
    EXPECT_EQ(router->CurrentPageName, ViewPageEnum::Schedule);

    app->Tap("MenuBar/Home");
    EXPECT_EQ(router->CurrentPageName, ViewPageEnum::Home);
    EXPECT_TRUE(app->Visible("MenuBar/Mask"));
    EXPECT_TRUE(app->Visible("MenuBar/MicBtn1"));
    EXPECT_TRUE(app->Visible("MenuBar/Home/SelIcon"));
    EXPECT_FALSE(app->Visible("MenuBar/Schedule/SelIcon"));
    EXPECT_EQ(app->companion.inter, true);
}

}  // namespace
}  // namespace KeltoProject
