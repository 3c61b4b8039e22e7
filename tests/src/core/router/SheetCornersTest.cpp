/*
 * Opens five bottom sheets by tapping from the home page and checks their shape as drawn. A case
 * lists the taps and the path of the sheet they lead to; the fixture first passes the agreement
 * and tutorial so that the home page is free to take taps. The corners are judged from rendered
 * colours, not from a style setting.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/ui/Node.h"
#include "src/views/pages/onboarding/ProtocolTips.h"
#include "src/views/pages/onboarding/Tutorial.h"
#include "tests/src/core/router/AppHarness.h"

namespace KeltoProject {
namespace {

using Testing::AppHarness;

struct SheetCase {
    const char* name;
    std::vector<const char*> taps;  // from the home page, each followed by a short wait
    const char* sheet;
};

// GoogleTest finds this by its name and prints the case's name in place of its raw bytes.
void PrintTo(const SheetCase& c, std::ostream* os) {
    *os << c.name;
}

class SheetCornersTest : public ::testing::TestWithParam<SheetCase> {
  protected:
    void SetUp() override {
        app = std::make_unique<AppHarness>();
        app->Get<::ProtocolTips>().BtnConfirm();
        app->Wait(4);
        app->Get<UiViews::Global::Tutorial::Tutorial>().BtnExit();
        app->Wait(0.5);
    }
    std::unique_ptr<AppHarness> app;
};

// A sheet rising from the bottom edge is round at the top and square where it meets the edge,
// and it reaches that edge.
TEST_P(SheetCornersTest, RoundAtTheTopSquareAtTheBottomEdge) {
    const SheetCase& c = GetParam();
    // Order matters, as a later tap may need what an earlier one opened: "Time" taps AddBtn, then
    // TimeTextNew.
    for (const char* tap : c.taps) {
        app->Tap(tap);
        app->Wait(0.6);
    }
    ASSERT_TRUE(app->Visible(c.sheet));
    const auto rect = app->Find(c.sheet).front()->WorldRect();
    // The canvas ends at 2340; half a unit is allowed for rounding.
    EXPECT_GE(rect.y + rect.height, 2340 - 0.5f) << "the sheet stops short of the bottom edge";
    // The array runs clockwise from the top left, so bottom right comes before bottom left.
    const auto [topLeft, topRight, bottomRight, bottomLeft] = app->RoundCorners(c.sheet);
    EXPECT_TRUE(topLeft && topRight) << "top corners";
    EXPECT_FALSE(bottomLeft || bottomRight) << "bottom corners";
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, SheetCornersTest,
    ::testing::Values(
        SheetCase{"Time", {"AddBtn", "TimeTextNew"}, "scheduleEditPageManager/popupTimeSet"},
        SheetCase{"Repeat", {"AddBtn", "repeatR"}, "scheduleEditPageManager/popupRepeat"},
        SheetCase{"Reminder", {"AddBtn", "remindR"}, "scheduleEditPageManager/popupRemind"},
        SheetCase{"Speech", {"MenuBar/MicBtn1"}, "SpeechRegPage/Frame"},
        SheetCase{"Notifications", {"NotificationBtn"}, "Notification/Frame"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace KeltoProject
