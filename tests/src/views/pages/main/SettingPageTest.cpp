/*
 * Runs the settings page inside a whole app that talks to a real dev server on another thread. The
 * fixture fixes the version answer before the server starts, and Open enters the page once the
 * start-up check is over. From there the tests tap nodes by path or call the page directly, step
 * frames, and read back the page, the stored preferences, the host calls or the rows in the
 * server's database. Waits come in two kinds: Wait steps the app for a given time, while Settle
 * and WaitFor poll until the server's side is done. Version checks that reach the server must fall
 * in different seconds.
 */
#include "src/views/pages/main/SettingPage.h"

#include <gtest/gtest.h>

#include "engine/base/Preferences.h"
#include "engine/shell/Shell.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/character/VoicePlayer.h"
#include "src/core/GameInfo.h"
#include "src/core/router/ViewRouter.h"
#include "src/views/pages/main/FeedBackSel.h"
#include "src/views/pages/main/UpdatePage.h"
#include "tests/src/views/pages/main/ServedApp.h"

namespace KeltoProject::UiViews::Setting {
namespace {

using Testing::ServedApp;

// The settings page of a running app, entered from home as a person does.
class SettingPageTest : public ::testing::Test {
  protected:
    // The callback runs before the server is built, so even the check at start-up gets this
    // answer. The version number stays the same throughout; serverState is what the check cases
    // vary.
    explicit SettingPageTest(int serverState = 0, bool desktopHost = false)
        : served(
              [serverState](DevServer::ServerConfig& config) {
                  config.version["version"] = "9.9.0";
                  config.version["state"] = serverState;
              },
              desktopHost) {}

    // Enters through the router and returns once the page's own version check has been answered,
    // so marks and buttons are in their final state for the caller.
    SettingPage& Open() {
        // The page checks the version again, after the check at start.
        ServedApp::NextSecond();
        App().Router().JumpTo(ViewPageEnum::Setting);
        served.Settle();
        return *SettingPage::GetInstance();
    }
    Testing::AppHarness& App() { return *served.app; }
    // Reads the button's own state. SubmitFeedBack can still be called directly while this is
    // false, which is how its inner guard gets tested.
    bool SendEnabled() const {
        return SettingPage::GetInstance()->SendBtn->Get<engine::ui::Button>()->Interactable();
    }
    std::string ShownText() const {
        return SettingPage::GetInstance()->FeedBackText->Get<engine::ui::Text>()->Value();
    }

    // Holds the server, data folder and app of one test, so stored feedback and preferences start
    // afresh in each.
    ServedApp served;
};

// Leaves the page from two levels down, then comes back through the button on the home page. The
// page object is the same one, so its old sub-page has to be reset on entry.
TEST_F(SettingPageTest, OpensOnTheMainListEvenWhenLeftOnASubPage) {
    SettingPage& page = Open();
    App().Tap("SettingPage/EnterUpdatePage");
    App().Wait(0.4);
    App().Tap("SettingPage/EnterDescriptionPage");
    App().Wait(0.4);
    ASSERT_EQ(page.CurrentSubPage(), SettingSubPage::Description);
    ASSERT_TRUE(App().Visible("SettingPage/Description"));

    App().Router().JumpTo(ViewPageEnum::Home);
    App().Wait(0.2);
    App().Tap("HomePage/SettingBtn");
    App().Wait(0.4);
    EXPECT_EQ(page.CurrentSubPage(), SettingSubPage::Main);
    EXPECT_TRUE(App().Visible("SettingPage/Main"));
    EXPECT_FALSE(App().Visible("SettingPage/Update"));
    EXPECT_FALSE(App().Visible("SettingPage/Description"));
    // The hidden page must also rest at x 0, with no slide offset left on it for the next time it
    // is shown.
    EXPECT_EQ(page.DescriptionPage->AnchoredPosition().x, 0);
}

TEST_F(SettingPageTest, SubPagesSlideInFromTheRightAndBackGoesUpOneStep) {
    SettingPage& page = Open();
    // The slide runs from one page width down to 0, so a value strictly between the two proves it
    // is under way.
    const float width = page.root->RectSize().x;
    App().Tap("SettingPage/EnterFeedBackPage");
    // 0.12 s falls inside the slide. The further 0.2 s below, 0.32 s in all, is enough to finish
    // it and hide the page underneath.
    App().Wait(0.12);
    // Mid-slide both pages show, the new one part of the way in from the right.
    EXPECT_TRUE(App().Visible("SettingPage/Main"));
    EXPECT_GT(page.FeedBackPage->AnchoredPosition().x, 0);
    EXPECT_LT(page.FeedBackPage->AnchoredPosition().x, width);
    App().Wait(0.2);
    EXPECT_FALSE(App().Visible("SettingPage/Main"));
    EXPECT_EQ(page.FeedBackPage->AnchoredPosition().x, 0);

    App().Back();
    // The same two moments on the way out: the form is still partly across at 0.12 s and hidden by
    // 0.32 s.
    App().Wait(0.12);
    EXPECT_TRUE(App().Visible("SettingPage/Main")) << "the way back slides the form out";
    EXPECT_GT(page.FeedBackPage->AnchoredPosition().x, 0);
    App().Wait(0.2);
    EXPECT_EQ(page.CurrentSubPage(), SettingSubPage::Main);
    EXPECT_FALSE(App().Visible("SettingPage/FeedBack"));

    // The agreements switch at once and lead back to the about page, then to the list, then home.
    App().Tap("SettingPage/EnterUpdatePage");
    App().Wait(0.4);
    App().Tap("SettingPage/EnterUserAgreementPage");
    // One frame is enough here, because this switch has no slide to wait for.
    App().Frame();
    EXPECT_TRUE(App().Visible("SettingPage/UserAgreement"));
    EXPECT_FALSE(App().Visible("SettingPage/Update"));
    App().Back();
    App().Frame();
    EXPECT_EQ(page.CurrentSubPage(), SettingSubPage::Update);
    EXPECT_TRUE(App().Visible("SettingPage/Update"));
    App().Back();
    App().Wait(0.4);
    EXPECT_EQ(page.CurrentSubPage(), SettingSubPage::Main);
    App().Back();
    App().Wait(0.2);
    EXPECT_EQ(App().Router().CurrentPageName, ViewPageEnum::Home);
}

TEST_F(SettingPageTest, ASwipeToTheRightGoesBackAndAScrollDoesNot) {
    SettingPage& page = Open();
    App().Tap("SettingPage/EnterUpdatePage");
    App().Wait(0.4);
    App().Tap("SettingPage/EnterPrivacyTermsPage");
    App().Frame();
    ASSERT_EQ(page.CurrentSubPage(), SettingSubPage::PricacyTerms);

    // Plays a drag as eight even moves with a frame after each, so the page sees a path and not a
    // jump. From (300, 1200) to (700, 1230) each move adds 50 across and 3.75 down; the fourth
    // lands on (500, 1215).
    auto drag = [&](float x1, float y1, float x2, float y2) {
        auto& events = App().Shell().GetCanvas().Events();
        events.PointerDown({x1, y1});
        for (int i = 1; i <= 8; ++i) {
            const float t = i / 8.0f;
            events.PointerMove({x1 + (x2 - x1) * t, y1 + (y2 - y1) * t});
            App().Frame();
        }
        events.PointerUp({x2, y2});
        App().Frame();
    };
    drag(540, 1600, 560, 900);  // reading on, drifting a little to the right
    EXPECT_EQ(page.CurrentSubPage(), SettingSubPage::PricacyTerms);
    // 400 across against 30 down counts as a swipe back. It climbs one step, to the about page,
    // and not straight to the main list.
    drag(300, 1200, 700, 1230);
    EXPECT_EQ(page.CurrentSubPage(), SettingSubPage::Update);
}

TEST_F(SettingPageTest, ThePlaceholderAloneIsNeverSent) {
    SettingPage& page = Open();
    App().Tap("SettingPage/EnterFeedBackPage");
    App().Wait(0.4);
    EXPECT_EQ(ShownText(), SettingPage::Placeholder);
    EXPECT_FALSE(SendEnabled());
    // The disabled button would swallow a tap, so the method is called directly to show that it
    // refuses an empty form by itself.
    page.SubmitFeedBack();
    App().Frame();
    EXPECT_TRUE(App().ShowsText("标题或内容不能为空"));
    // Gives a request sent by mistake the time to land; without this the empty table would prove
    // nothing.
    served.Settle();
    EXPECT_TRUE(served.Feedback().empty());

    // Text that the pop-up hands back empty brings the placeholder back.
    App().Shell().hooks.OnHostMessage("FeedBackMsg", "闹钟没响");
    App().Frame();
    EXPECT_TRUE(SendEnabled());
    App().Shell().hooks.OnHostMessage("FeedBackMsg", "");
    App().Frame();
    EXPECT_EQ(ShownText(), SettingPage::Placeholder);
    EXPECT_FALSE(SendEnabled());
}

TEST_F(SettingPageTest, TheTextComesFromTheHostPopUpPrefilledWithWhatWasTyped) {
    Open();
    App().Tap("SettingPage/EnterFeedBackPage");
    App().Wait(0.4);
    // The field shows the placeholder at this point, yet the host must be handed an empty text, as
    // the first call below confirms.
    App().Tap("SettingPage/InputFiled");
    App().Shell().hooks.OnHostMessage("FeedBackMsg", "希望能加上周视图");
    App().Frame();
    App().Tap("SettingPage/InputFiled");
    const auto calls = App().HostCalls("OpenInputPopupWindow");
    // Stops the test here if a call is missing, since the next lines index both.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0]["args"], nlohmann::json::parse(R"([2, ""])"));
    EXPECT_EQ(calls[1]["args"], nlohmann::json::parse(R"([2, "希望能加上周视图"])"));
    EXPECT_EQ(ShownText(), "希望能加上周视图");
}

TEST_F(SettingPageTest, ASentFeedbackLandsWithItsTypeAndTheFormStartsOver) {
    SettingPage& page = Open();
    App().Tap("SettingPage/EnterFeedBackPage");
    App().Wait(0.4);
    // The views count from 0, so this picks the second type and GetResult gives 1.
    App().Tap("SettingPage/FeedBackSelView1/Bg");
    App().Wait(0.3);
    ASSERT_EQ(page.Selector().GetResult(), 1);
    App().Shell().hooks.OnHostMessage("FeedBackMsg", "提醒晚了一分钟");
    App().Frame();
    App().Tap("SettingPage/SubmitFeedBack");
    App().Frame();
    EXPECT_TRUE(App().ShowsText("发送中"));
    // Polls the server's database, not the app. The row can exist before the app has handled the
    // reply, hence the Settle before the card is checked.
    ASSERT_TRUE(served.WaitFor([&] { return served.Feedback().size() == 1; }));
    served.Settle(0.4);

    const auto rows = served.Feedback();
    EXPECT_EQ(rows[0].type, 1);
    EXPECT_EQ(rows[0].content, "提醒晚了一分钟");
    EXPECT_TRUE(App().Visible("Note/FeedBackTip")) << "the thank-you card";
    EXPECT_FALSE(App().ShowsText("发送中"));
    // The first type is chosen again, in look and in value, and the form is empty.
    EXPECT_EQ(page.Selector().GetResult(), 0);
    // The border's alpha carries the look of the choice: 0.5 on the chosen type, 0 on the others.
    EXPECT_FLOAT_EQ(page.Selector().views[0]->Border->Get<engine::ui::Image>()->GetColor().a, 0.5f);
    EXPECT_FLOAT_EQ(page.Selector().views[1]->Border->Get<engine::ui::Image>()->GetColor().a, 0);
    EXPECT_EQ(ShownText(), SettingPage::Placeholder);
    EXPECT_FALSE(SendEnabled());

    App().Tap("Note/CloseBtn");
    App().Wait(0.3);
    App().Router().JumpTo(ViewPageEnum::Setting);
    // The second message is sent without picking a type. Its stored type of 0 shows that the reset
    // reached the value that is sent, and not just the look.
    page.EnterFeedBackPage();
    App().Wait(0.4);
    page.PutWords("再来一条");
    page.SubmitFeedBack();
    ASSERT_TRUE(served.WaitFor([&] { return served.Feedback().size() == 2; }));
    EXPECT_EQ(served.Feedback()[1].type, 0);
}

// Checks the stored preference, which is the string "1" or "0", along with the toast, so the
// switch is known to outlast the page.
TEST_F(SettingPageTest, TheVoiceRowSwitchesHerStoredVoice) {
    Open();
    auto* voice = Controllers::VoicePlayer::GetInstance();
    ASSERT_FALSE(voice->GetVoiceStatusFromStorage()) << "a new install starts silent";
    App().Tap("SettingPage/VoiceRow/ClickArea");
    App().Wait(0.2);
    EXPECT_EQ(engine::Preferences::GetString("QinglanVoice", ""), "1");
    EXPECT_TRUE(App().ShowsText("青岚语音已开启"));
    App().Wait(1.5);
    App().Tap("SettingPage/VoiceRow/ClickArea");
    App().Wait(0.2);
    EXPECT_EQ(engine::Preferences::GetString("QinglanVoice", ""), "0");
    EXPECT_TRUE(App().ShowsText("青岚语音已关闭"));
}

// On the default host the permission is already held, so the tap must answer by itself and make no
// host call.
TEST_F(SettingPageTest, AGrantedCalendarOnlySaysSo) {
    Open();
    App().Tap("SettingPage/RequestPermission");
    App().Frame();
    EXPECT_TRUE(App().ShowsText("已授权"));
    EXPECT_TRUE(App().HostCalls("RequestCalendarPermission").empty());
}

// The same fixture on the desktop host, where the calendar permission is still missing at the
// first tap.
class SettingPageDesktopTest : public SettingPageTest {
  protected:
    SettingPageDesktopTest() : SettingPageTest(0, true) {}
};

TEST_F(SettingPageDesktopTest, AMissingCalendarPermissionIsAskedFor) {
    Open();
    App().Tap("SettingPage/RequestPermission");
    App().Frame();
    EXPECT_FALSE(App().ShowsText("已授权")) << "asked for, not claimed";
    // The desktop grants it when asked; the next tap only says so.
    App().Wait(3.2);
    App().Tap("SettingPage/RequestPermission");
    App().Frame();
    EXPECT_TRUE(App().ShowsText("已授权"));
}

// One answer of the server and what the page should make of it. A null toast means that no toast
// is checked, not that none may appear.
struct CheckCase {
    const char* name;
    int state;
    bool marked;       // the "new" marks after entering the page
    bool opensUpdate;  // the manual check brings up the update page
    const char* toast;
};

// The case's name, for ctest to show in the test's name.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingCheckTest : public SettingPageTest, public ::testing::WithParamInterface<CheckCase> {
  protected:
    // GetParam can be used this early because googletest sets the parameter before it constructs
    // the fixture.
    SettingCheckTest() : SettingPageTest(GetParam().state) {}
};

TEST_P(SettingCheckTest, TheManualCheckFollowsTheAnswer) {
    const CheckCase c = GetParam();
    // A newer version was already announced at start; put that away first.
    if (App().Visible("UpdatePage")) {
        // An announcement still open here would make the later check for the update page pass
        // without the manual check having done anything.
        Update::UpdatePage::GetInstance()->BtnClose();
        App().Wait(0.3);
    }
    SettingPage& page = Open();
    for (auto* mark : page.NewMarks) EXPECT_EQ(mark->ActiveSelf(), c.marked) << mark->Path();
    for (auto* text : page.VersionTexts) {
        // The texts name the version that is running, not the 9.9.0 offered by the server.
        EXPECT_EQ(text->Get<engine::ui::Text>()->Value(), "V" + GameInfo::VERSION());
    }

    App().Tap("SettingPage/EnterUpdatePage");
    App().Wait(0.4);
    // This is the third check, after those at start and on entry, and it needs a second of its own
    // or the server turns it away.
    ServedApp::NextSecond();
    App().Tap("SettingPage/EnterCheckUpdate");
    App().Frame();
    EXPECT_TRUE(App().ShowsText("检查中"));
    served.Settle(0.4);
    EXPECT_FALSE(App().ShowsText("检查中"));
    EXPECT_EQ(App().Visible("UpdatePage"), c.opensUpdate);
    if (c.opensUpdate) {
        EXPECT_TRUE(App().ShowsText("版本: 9.9.0"));
    }
    if (c.toast) {
        EXPECT_TRUE(App().ShowsText(c.toast));
    }
}

// Marks and update page do not go together in every case: state -1 leaves the marks off but still
// opens the page, 1 and 2 do both, and 0 does neither and shows the toast instead.
INSTANTIATE_TEST_SUITE_P(States, SettingCheckTest,
                         ::testing::Values(CheckCase{"UnknownState", -1, false, true, nullptr},
                                           CheckCase{"Optional", 1, true, true, nullptr},
                                           CheckCase{"Forced", 2, true, true, nullptr},
                                           CheckCase{"UpToDate", 0, false, false, "已是最新版本"}));

TEST(SettingCheckFailure, NoAnswerSaysTheCheckFailed) {
    // A server that is gone by the time the user asks.
    ServedApp served;
    Testing::AppHarness& app = *served.app;
    app.Router().JumpTo(ViewPageEnum::Setting);
    served.Settle();
    auto& page = *SettingPage::GetInstance();
    page.EnterUpdatePage();
    app.Wait(0.4);
    // Redirected only after the checks at start and on entry have been answered, so the failure
    // belongs to the manual check alone. That request never reaches the dev server, so no
    // NextSecond is needed before it.
    GameInfo::OverrideHost("http://127.0.0.1:9");
    page.EnterCheckUpdate();
    served.Settle(0.2);
    EXPECT_TRUE(app.ShowsText("检查失败"));
    EXPECT_FALSE(app.Visible("UpdatePage"));
}

}  // namespace
}  // namespace KeltoProject::UiViews::Setting
