/*
 * Opens the plan window on a virtual scene and closes it by its button. The tap must at once emit
 * the recycle event, clear the router's flag and stop the window from taking taps, while the
 * window itself goes on fading and is hidden only later.
 */
#include "src/views/schedule/PlanWindowCtrl.h"

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "src/core/EventBus.h"
#include "src/core/router/ViewRouter.h"
#include "tests/src/views/ViewsScene.h"

namespace KeltoProject::UiViews::Schedule {
namespace {

TEST(PlanWindowCtrlTest, CloseFadesOutReleasesTheLayerAndClearsTheFlag) {
    Testing::ViewsScene app;
    // The router only for its flag: it is never started.
    ViewRouter router;
    router.is_plan = true;
    int released = 0;
    Commons::EventBus::Register(Commons::EventSet::RecycleLayer, [&] { ++released; });
    auto& plan = app.Scene().Add<PlanWindowCtrl>(app.Root());
    plan.Init();
    plan.Display(true, 0.2f);
    app.Run(0.3);
    ASSERT_TRUE(plan.root->Visible());

    app.TapCentre(*plan.root->FindDeep("BtnClose"));
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(router.is_plan);
    EXPECT_FALSE(plan.root->Group().BlocksRaycasts());  // no second tap while it fades
    // The fade is still running here and over after the next 0.15 s.
    app.Run(0.1);
    EXPECT_TRUE(plan.root->Visible());
    app.Run(0.15);
    EXPECT_FALSE(plan.root->Visible());
}

}  // namespace
}  // namespace KeltoProject::UiViews::Schedule
