/*
 * Checks the safety tips page: its text, its illustration and what its exit button sets off. The
 * fixture counts RecycleLayer events from the bus, while the recording host holds the calls made
 * to Android. Leaving the page must give its layer back once and ask for the recording permission
 * only if there is no microphone.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "src/core/EventBus.h"
#include "src/views/pages/onboarding/SafeTipsPage.h"
#include "tests/src/views/pages/onboarding/OnboardingScene.h"
#include "tests/support/ParagraphEnds.h"

namespace KeltoProject::UiViews::Global::SafeTips {
namespace {

// The scene is declared first because its constructor resets the event bus; a handler registered
// before that would be lost.
struct SafeTipsPageTest : ::testing::Test {
    Testing::OnboardingScene s;
    SafeTipsPage& tips = s.scene.Add<SafeTipsPage>(s.Root());
    int recycled = 0;

    SafeTipsPageTest() {
        Commons::EventBus::Register(Commons::EventSet::RecycleLayer, [this] { ++recycled; });
        tips.Init();
        tips.Display(false);
        s.Run(0.1);
    }
    engine::ui::Node& Root() { return *s.Root().Find("SafeTipsPage"); }
};

TEST_F(SafeTipsPageTest, NoParagraphEndsOnALoneWord) {
    tips.Display(true, 0.2f);
    s.Run(0.3);
    EXPECT_EQ(kelto::testing::ShortParagraphEnds(Root()), std::vector<std::string>{});
}

TEST_F(SafeTipsPageTest, IllustrationOnlyWhileShown) {
    EXPECT_FALSE(tips.Icon->ActiveSelf());
    tips.Display(true, 0.2f);
    EXPECT_TRUE(tips.Icon->ActiveSelf());
    s.Run(0.3);
    EXPECT_EQ(Root().Group().Alpha(), 1);
    tips.Display(false, 0.2f);
    // The illustration goes off as soon as hiding starts, while the page itself still has its 0.2
    // s fade to run.
    EXPECT_FALSE(tips.Icon->ActiveSelf());
}

TEST_F(SafeTipsPageTest, ExitGivesTheLayerBackAndAsksForTheMicrophoneOnlyWhenMissing) {
    struct Case {
        bool microphone;
        int asks;
    };
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        // Both cases share one page and one host, so the counts are cleared to keep the first case
        // out of the second.
        s.host.calls.clear();
        s.host.microphone = c.microphone;
        recycled = 0;
        tips.Display(true, 0.2f);
        s.Run(0.3);
        s.TapCentre(*s.Canvas().Match("SafeTipsPage/BtnExit").at(0));
        EXPECT_EQ(recycled, 1);
        EXPECT_EQ(s.host.Count("RequestRecordPermission"), c.asks);
        s.Run(0.3);
        EXPECT_EQ(Root().Group().Alpha(), 0);
        EXPECT_FALSE(Root().Group().BlocksRaycasts());
    }
}

}  // namespace
}  // namespace KeltoProject::UiViews::Global::SafeTips
