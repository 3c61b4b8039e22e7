/*
 * Checks the first-run prompt with its accept and quit buttons, and the reader that opens the
 * service or privacy text over it. The fixture builds the prompt on a virtual clock and leaves it
 * hidden and settled; a test shows it with Open() or Display(true), taps nodes found by path and
 * runs time forward before it looks at a fade. Accepting is seen through the OnFinish counter,
 * quitting through the calls the recording host got. The reader closes back to the prompt, which
 * stays until one of its own buttons is used.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>

#include "engine/base/Preferences.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "src/core/Main.h"
#include "src/views/pages/global/AutoHideBar.h"
#include "src/views/pages/global/ScrollBar.h"
#include "src/views/pages/onboarding/ProtocolTips.h"
#include "tests/src/views/pages/onboarding/OnboardingScene.h"
#include "tests/support/ParagraphEnds.h"

namespace KeltoProject {
namespace {

using engine::ui::CanvasGroup;
using engine::ui::Node;

// Alpha may stop just short of 1, but the group must also take input; a visible group that ignores
// taps does not count as shown.
bool Shown(const CanvasGroup& g) {
    return g.Alpha() > 0.99f && g.BlocksRaycasts() && g.Interactable();
}
// Alpha must be exactly 0 and taps must pass through, or an invisible prompt would still block
// what lies under it. Interactable is left out of the check.
bool Hidden(const CanvasGroup& g) {
    return g.Alpha() == 0 && !g.BlocksRaycasts();
}

struct ProtocolTipsTest : ::testing::Test {
    Testing::OnboardingScene s;
    ::ProtocolTips& tips = s.scene.Add<::ProtocolTips>(s.Root());
    int accepted = 0;

    // The 0.3 s let the hiding finish, so that a test starts from rest and not in the middle of a
    // fade.
    ProtocolTipsTest() {
        tips.OnFinish = [this] { ++accepted; };
        tips.Init();
        tips.Display(false);
        s.Run(0.3);
    }
    // Exactly one match is required: with none there is nothing to tap, and with several the tap
    // could go to the wrong node. The exception makes the test fail with the path in its message.
    Node& Find(const char* path) {
        auto found = s.Canvas().Match(path);
        if (found.size() != 1) throw std::runtime_error(std::string("not one node: ") + path);
        return *found[0];
    }
    void Open() {
        tips.Display(true);
        s.Run(0.3);
    }
};

TEST_F(ProtocolTipsTest, BothTextsHangTheirItemsAndEndNoParagraphOnALoneWord) {
    Open();
    struct Case {
        const char* button;
        const char* body;
    };
    for (const Case c : {Case{"ProtocolTips/BtnOpenServiceProtocol", "UserServicePage/Body"},
                         Case{"ProtocolTips/BtnOpenPrivacyProtocol", "PrivacyPage/Body"}}) {
        SCOPED_TRACE(c.body);
        s.TapCentre(Find(c.button));
        s.Run(0.3);
        const Node& body = Find(c.body);
        EXPECT_EQ(kelto::testing::ShortParagraphEnds(body), std::vector<std::string>{});
        int items = 0;
        for (const auto& paragraph : body.Children()) {
            const auto& text = *paragraph->Get<engine::ui::Text>();
            const engine::ui::TextLayout layout(text.Value(), text.Style(),
                                                paragraph->RectSize().x);
            // The cast is needed because isdigit is undefined for negative values, and the bytes
            // of Chinese UTF-8 text are negative where char is signed. An item that fits on one
            // line is passed over, since a hanging indent shows only from the second line on.
            if (std::isdigit(static_cast<unsigned char>(text.Value()[0])) &&
                layout.LineCount() > 1) {
                ++items;
                // In Pango a negative indent hangs the paragraph: the first line starts at the
                // margin and the later ones are set in.
                EXPECT_LT(pango_layout_get_indent(layout.Layout()), 0) << text.Value();
            }
        }
        // Without this count the loop would also pass on a text in which no item was found.
        EXPECT_GT(items, 0) << "the text has numbered items that wrap";
        // The reader is closed again so that the next pass can tap the other button of the prompt.
        s.TapCentre(Find("ProtocolTips/BtnBackToMain"));
    }
}

TEST_F(ProtocolTipsTest, StartsHiddenWithTheButtonsSharingTheRow) {
    EXPECT_TRUE(Hidden(*tips.Self));
    EXPECT_TRUE(Hidden(*tips.ProtocolPage));
    EXPECT_EQ(tips.Frame->AnchoredPosition().y, 0);
    const auto& grid = *tips.BtnGroup->Get<engine::ui::GridLayout>();
    // Two cells and one gap fill the row, so a cell is half of what the width leaves after the
    // gap.
    EXPECT_FLOAT_EQ(grid.cellSize.x, (tips.BtnGroup->RectSize().x - grid.spacing.x) * 0.5f);
    const auto quit = tips.BtnGroup->Find("BtnQuit")->WorldRect();
    const auto confirm = tips.BtnGroup->Find("BtnConfirm")->WorldRect();
    EXPECT_FLOAT_EQ(quit.width, confirm.width);
    EXPECT_LT(quit.x + quit.width, confirm.x);
}

TEST_F(ProtocolTipsTest, ShowingFadesInAndSlidesThePanelUp) {
    tips.Display(true);
    s.Run(0.1);
    // The offset runs from 0 when hidden to the panel's full height when shown. After 0.1 s it
    // must lie strictly between them, which a panel that jumps into place would fail; after 0.25 s
    // it has arrived.
    EXPECT_GT(tips.Frame->AnchoredPosition().y, 0);
    EXPECT_LT(tips.Frame->AnchoredPosition().y, tips.Frame->RectSize().y);
    s.Run(0.15);
    EXPECT_TRUE(Shown(*tips.Self));
    EXPECT_FLOAT_EQ(tips.Frame->AnchoredPosition().y, tips.Frame->RectSize().y);
    const auto panel = tips.Frame->WorldRect();
    EXPECT_NEAR(panel.y + panel.height, s.Canvas().Height(), 0.5f)
        << "its bottom on the screen's edge";
}

TEST_F(ProtocolTipsTest, AcceptingHidesThePromptAndCallsOnFinishOnce) {
    Open();
    s.TapCentre(Find("ProtocolTips/BtnConfirm"));
    // Counted before the closing time is run, so OnFinish does not wait for the prompt to fade
    // out.
    EXPECT_EQ(accepted, 1);
    s.Run(0.3);
    EXPECT_TRUE(Hidden(*tips.Self));
    EXPECT_EQ(tips.Frame->AnchoredPosition().y, 0);
    EXPECT_TRUE(s.host.calls.empty());
}

TEST_F(ProtocolTipsTest, QuittingEndsTheAppAndStoresNothing) {
    Open();
    s.TapCentre(Find("ProtocolTips/BtnQuit"));
    EXPECT_EQ(s.host.Count("Exit"), 1);
    EXPECT_EQ(accepted, 0);
    // The file on disk and the key in memory are checked apart, as a value could be set without
    // having been saved yet.
    EXPECT_FALSE(std::filesystem::exists(engine::Preferences::FilePath()))
        << "no preference written";
    EXPECT_FALSE(engine::Preferences::HasKey("IsFirst"));
}

TEST_F(ProtocolTipsTest, ReaderOpensEitherTextAtItsTopAndClosesAtOnce) {
    Open();
    s.TapCentre(Find("ProtocolTips/BtnOpenServiceProtocol"));
    s.Run(0.3);
    EXPECT_TRUE(Shown(*tips.ProtocolPage));
    EXPECT_TRUE(Shown(*tips.UserServicePage));
    EXPECT_TRUE(Hidden(*tips.PrivacyPage));
    ASSERT_FALSE(s.Canvas().Match("UserServicePage/Body/P0").empty());
    const auto& title = *s.Canvas().Match("UserServicePage/Body/P0")[0]->Get<engine::ui::Text>();
    EXPECT_EQ(title.Value(), "青岚用户服务协议");

    // Read down a little, then the scroll bar fades once the finger rests.
    Node& viewport = *s.Canvas().Match("UserServicePage/Viewport")[0];
    const auto centre = viewport.WorldRect().Center();
    // The finger moves 600 units up, so the text scrolls down and the bar's value drops from 1,
    // which stands for the top.
    s.Swipe(centre, centre - engine::ui::Vec2{0, 600});
    EXPECT_LT(tips.usr->mybar->Value(), 1);
    EXPECT_TRUE(tips.usr->HidePending());
    s.Run(1.7);
    EXPECT_EQ(tips.usr->thisCan->Alpha(), 0);

    s.TapCentre(Find("ProtocolTips/BtnBackToMain"));
    // No time is run after the tap: the reader closes without a fade, unlike the prompt.
    EXPECT_TRUE(Hidden(*tips.ProtocolPage));
    EXPECT_TRUE(Shown(*tips.Self)) << "the prompt stays until accepted or quit";

    s.TapCentre(Find("ProtocolTips/BtnOpenPrivacyProtocol"));
    s.Run(0.3);
    EXPECT_TRUE(Shown(*tips.PrivacyPage));
    EXPECT_TRUE(Hidden(*tips.UserServicePage));
    EXPECT_EQ(tips.privacy->mybar->Value(), 1);
    EXPECT_EQ(tips.privacy->thisCan->Alpha(), 1);
    s.TapCentre(Find("ProtocolTips/BtnBackToMain"));
    s.TapCentre(Find("ProtocolTips/BtnOpenServiceProtocol"));
    // This text was left scrolled down with its bar faded to 0, so opening it must reset both the
    // position and the bar's alpha.
    EXPECT_EQ(tips.usr->mybar->Value(), 1) << "opened again at the top";
    EXPECT_EQ(tips.usr->thisCan->Alpha(), 1);
}

TEST_F(ProtocolTipsTest, ReaderMovesBelowTheStatusBar) {
    // A height of 0 means no notch is known, and the default status bar height is used. Otherwise
    // the value is already negative and becomes the top offset as it is: -132 gives -132.
    Main::UnsafeHeight = 0;
    tips.HandleNotch();
    EXPECT_FLOAT_EQ(tips.PageTrans->OffsetMax().y, -Main::DefaultStatusBarHeight);
    Main::UnsafeHeight = -132;
    tips.HandleNotch();
    EXPECT_FLOAT_EQ(tips.PageTrans->OffsetMax().y, -132);
    EXPECT_FLOAT_EQ(tips.PageTrans->OffsetMax().x, 0);
    // UnsafeHeight is static and outlives the fixture, so it is put back for the tests that run
    // after this one.
    Main::UnsafeHeight = 0;
}

}  // namespace
}  // namespace KeltoProject
