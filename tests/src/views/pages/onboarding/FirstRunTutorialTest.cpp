/*
 * Drives the whole app by taps and swipes through the tutorial that follows the first-run note.
 * The fixture accepts the note and waits, so a test body starts on the first home step with the
 * router on Home. The tests compare the router's page, the visible nodes and the step number held
 * by MaskSetter. The way leads from the home steps to the practice card on the Schedule page, then
 * to a last screen whose finish button returns to Home and leaves firstOpen at 1.
 */
#include <gtest/gtest.h>

#include "engine/shell/Shell.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Node.h"
#include "src/core/router/ViewRouter.h"
#include "src/views/pages/onboarding/MaskSetter.h"
#include "src/views/pages/onboarding/Tutorial.h"
#include "src/views/pages/onboarding/cardSetter.h"
#include "tests/src/core/router/AppHarness.h"

namespace KeltoProject {
namespace {

using engine::ui::Vec2;
using Testing::AppHarness;

// The whole app on its first run, up to the tutorial.
struct FirstRunTutorial : ::testing::Test {
    AppHarness app;

    FirstRunTutorial() {
        app.Frame();
        app.Tap("ProtocolTips/BtnConfirm");
        app.Wait(3.6);  // the note closes itself, the tutorial comes
    }
    MaskSetter& Mask() { return *MaskSetter::GetInstance(); }
    cardSetter& Card() { return *UiViews::Global::Tutorial::Tutorial::GetInstance()->Card(); }
    // Drags the practice card in six moves with a frame after each, so the drag is spread over
    // time. For dx = 300 the moves land 50, 100 and so on up to 300 from the start. The start is
    // the card's current centre, so a swipe also works after the card has moved.
    void Swipe(float dx) {
        auto& events = app.Shell().GetCanvas().Events();
        const Vec2 from = Card().ContentCard->WorldRect().Center();
        events.PointerDown(from);
        for (int i = 1; i <= 6; ++i) {
            events.PointerMove(from + Vec2{dx * i / 6, 0});
            app.Frame();
        }
        events.PointerUp(from + Vec2{dx, 0});
        app.Wait(0.4);
    }
};

TEST_F(FirstRunTutorial, HomeStepsThenThePracticeCardOnTheSchedulePage) {
    ASSERT_TRUE(app.Visible("Tutorial/SettingBtnStep"));
    ASSERT_EQ(app.Router().CurrentPageName, ViewPageEnum::Home);
    // There are four home steps, so the fourth press leaves Home and opens the Schedule page at
    // mask step 2.
    for (int i = 0; i < 4; ++i) {
        app.Tap("Tutorial/BtnNext");
        app.Wait(0.3);
    }
    EXPECT_EQ(app.Router().CurrentPageName, ViewPageEnum::Schedule);
    EXPECT_TRUE(app.Visible("SchedulePage"));
    EXPECT_TRUE(app.Visible("Tutorial/cardSetter/ContentCard"));
    // The practice card is the day's card now: the page's empty look does not show beside it.
    EXPECT_FALSE(app.Visible("EmptyShowView"));
    EXPECT_EQ(Mask().CurrentStep(), 2);

    Swipe(300);
    EXPECT_EQ(Mask().CurrentStep(), 3);
    // The left button takes the step from 3 straight to 6, where the left-swipe part begins.
    app.Tap("OnLeftButtonClick");
    EXPECT_EQ(Mask().CurrentStep(), 6);
    app.Wait(0.3);
    Swipe(-300);
    EXPECT_EQ(Mask().CurrentStep(), 7);
    app.Tap("RightBlock");
    EXPECT_EQ(Mask().CurrentStep(), 8);
    EXPECT_FALSE(app.Visible("Tutorial/cardSetter/ContentCard"));
    EXPECT_TRUE(app.Visible("EmptyShowView"));

    app.Tap("OnClickFinish");
    app.Wait(0.5);
    EXPECT_FALSE(app.Visible("Tutorial"));
    EXPECT_EQ(app.Router().CurrentPageName, ViewPageEnum::Home);
    EXPECT_EQ(app.Router().layer, 0);
    EXPECT_EQ(app.companion.firstOpen, 1);
}

TEST_F(FirstRunTutorial, SkipStaysOnEveryStepAndCoversNoButtonOfThePageBelow) {
    // The comparisons are strict, so rectangles that merely share an edge do not overlap.
    const auto overlap = [](engine::ui::Rect a, engine::ui::Rect b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
               b.y < a.y + a.height;
    };
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(app.Find("Tutorial/BtnExitThis").size(), 1u) << "skip is offered";
        app.Tap("Tutorial/BtnNext");
        app.Wait(0.3);
    }
    ASSERT_EQ(Mask().CurrentStep(), 2);
    const auto skip = app.Find("MaskSetter/OnSkip");
    ASSERT_EQ(skip.size(), 1u);
    for (const char* button : {"SchedulePage/BtnForward", "SchedulePage/BtnBack"}) {
        const auto under = app.Find(button);
        ASSERT_EQ(under.size(), 1u) << button;
        EXPECT_FALSE(overlap(skip[0]->WorldRect(), under[0]->WorldRect())) << button;
    }
}

TEST_F(FirstRunTutorial, SkippingTheHomePartAlsoLandsOnTheSchedulePage) {
    app.Tap("Tutorial/BtnNext");
    app.Wait(0.3);
    app.Tap("Tutorial/BtnExitThis");
    app.Wait(0.3);
    EXPECT_EQ(app.Router().CurrentPageName, ViewPageEnum::Schedule);
    EXPECT_EQ(Mask().CurrentStep(), 2);
    // Skipping here leads to the last screen, not out of the tutorial, so the finish button is
    // still needed.
    app.Tap("MaskSetter/OnSkip");
    app.Tap("OnClickFinish");
    app.Wait(0.5);
    EXPECT_EQ(app.Router().CurrentPageName, ViewPageEnum::Home);
    EXPECT_EQ(app.companion.firstOpen, 1);
}

}  // namespace
}  // namespace KeltoProject
