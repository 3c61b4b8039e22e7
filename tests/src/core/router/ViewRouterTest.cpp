/*
 * Starts the headless app on prepared data folders and follows the router through first and later
 * starts, links, overlays, page jumps, the back key, the editor and the update check. Events or
 * direct calls change the router, which keeps a count of open overlays, flags for some of them and
 * the current page; the companion log shows what it passed on. Preferences and event handlers are
 * process-wide, so where a test starts the app twice on one folder, the earlier harness sits in an
 * inner block and is gone before the next begins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "engine/base/Preferences.h"
#include "engine/shell/Shell.h"
#include "server/DevServer.h"
#include "src/core/Settings.h"
#include "engine/base/Time.h"
#include "src/core/CommonUtils.h"
#include "src/core/EventBus.h"
#include "src/core/router/DeepLinks.h"
#include "src/core/router/MenuBar.h"
#include "src/core/router/ViewRouter.h"
#include "src/net/UpdateInfo.h"
#include "src/speech/SpeechRegPage.h"
#include "src/views/pages/onboarding/ProtocolTips.h"
#include "src/views/pages/onboarding/Tutorial.h"
#include "src/views/schedule/PlanWindowCtrl.h"
#include "src/views/schedule/scheduleEditPageManager.h"
#include "tests/src/core/router/AppHarness.h"
#include "tests/src/core/router/TempDir.h"

namespace KeltoProject {
namespace {

using Commons::EventBus;
using Commons::EventSet;
using engine::DateTime;
using engine::DateTimeKind;
using Testing::AppHarness;

// The base time for later starts; tests shift it by hours to stay within the same day.
const DateTime kMorning{2025, 3, 5, 10, 30, 0, DateTimeKind::Local};

// A data folder the app has seen before: agreement accepted, the note shown at `noteShown`.
void SeasonDataDir(const std::filesystem::path& dir, const DateTime& noteShown) {
    // Preferences are process-wide, so what an earlier app left is cleared before they are opened
    // on this folder. Saving puts the values on disk, where the harness's own start can find them.
    Testing::ResetGlobals();
    engine::Preferences::Open(dir / "prefs.json");
    engine::Preferences::SetInt("IsFirst", 1);
    engine::Preferences::SetString("LastDayNoteTime", std::to_string(Commons::CommonUtils::ToTimeStamp(noteShown)));
    engine::Preferences::Save();
}

// The note counts as shown at 09:30 and the app starts at 10:30 the same day, so neither the
// agreement, the note nor the tutorial gets in the way. This writes to the folder at once, and
// must therefore run while no other app is alive.
AppHarness::Setup LaterStart(const std::filesystem::path& dir, std::string deeplink = "") {
    SeasonDataDir(dir, kMorning.AddHours(-1));
    AppHarness::Setup setup;
    setup.server = AppHarness::Setup{}.server;
    setup.now = kMorning;
    setup.dataDir = dir;
    setup.deeplink = std::move(deeplink);
    return setup;
}

TEST(ViewRouterFirstRun, AgreementOverTheNoteThenPermissionNoteTutorialAndTheFlagOnce) {
    AppHarness app;
    ViewRouter& r = app.Router();
    app.Frame();
    ASSERT_TRUE(ViewRouter::IsFirst());
    EXPECT_TRUE(app.Visible("ProtocolTips"));
    EXPECT_TRUE(app.Visible("Note"));
    EXPECT_FALSE(app.Visible("MenuBar"));
    // The note and the agreement over it count one layer each.
    EXPECT_EQ(r.layer, 2);
    EXPECT_EQ(app.companion.inter, false);

    // The note does not close by itself while the agreement is open.
    app.Wait(5);
    EXPECT_TRUE(app.Visible("Note"));
    EXPECT_TRUE(app.HostCalls("RequestCalendarPermission").empty());

    app.Get<::ProtocolTips>().BtnConfirm();
    // Read right after the button, before any frame runs, so that it can be compared with the time
    // "t" in the host's call log.
    const double acceptedAt = engine::Time::Seconds();
    EXPECT_EQ(r.layer, 1);
    // The request is due 0.5 s after acceptance: it must be missing at 0.4 s and present at 0.6 s.
    app.Wait(0.4);
    EXPECT_TRUE(app.HostCalls("RequestCalendarPermission").empty());
    app.Wait(0.2);
    const auto asked = app.HostCalls("RequestCalendarPermission");
    ASSERT_EQ(asked.size(), 1u);
    // The tolerance of 0.02 s is a little more than one frame of 1/60 s, the finest step at which
    // the app can act.
    EXPECT_NEAR(asked[0].at("t").get<double>() - acceptedAt, 0.5, 0.02);
    EXPECT_FALSE(app.Visible("MenuBar"));

    app.Wait(3);  // the note's own close
    EXPECT_TRUE(app.Visible("MenuBar"));
    EXPECT_TRUE(app.Visible("Tutorial"));
    // The stored value reads the other way round from the method: 1 in the preferences means the
    // first run is over, so IsFirst() is false.
    EXPECT_FALSE(ViewRouter::IsFirst());
    EXPECT_EQ(engine::Preferences::GetInt("IsFirst"), 1);
    EXPECT_EQ(r.layer, 1);
    EXPECT_EQ(r.CurrentPageName, ViewPageEnum::Home);
    EXPECT_EQ(app.companion.render, true) << "the tutorial draws over her";
    EXPECT_EQ(app.companion.inter, false);

    app.Get<UiViews::Global::Tutorial::Tutorial>().BtnExit();
    app.Wait(0.5);
    EXPECT_EQ(r.layer, 0);
    // The opening line waits for the tutorial to close, and a first run uses its own one, not the
    // one for later starts.
    EXPECT_EQ(app.companion.firstOpen, 1);
    EXPECT_EQ(app.companion.nonFirstOpen, 0);
    EXPECT_EQ(app.companion.inter, true);
    EXPECT_EQ(app.companion.touch, true);
    EXPECT_FALSE(app.Visible("Tutorial"));
}

// Quitting asks the host to exit but leaves no trace of acceptance, so a second start on the same
// folder is a first run again.
TEST(ViewRouterFirstRun, QuittingTheAgreementStoresNothing) {
    Testing::TempDir dir;
    {
        AppHarness::Setup setup;
        setup.dataDir = dir.Path();
        AppHarness app(setup);
        app.Frame();
        app.Get<::ProtocolTips>().BtnQuit();
        app.Frame();
        EXPECT_EQ(app.HostCalls("Exit").size(), 1u);
    }
    AppHarness::Setup again;
    again.dataDir = dir.Path();
    AppHarness app(again);
    app.Frame();
    EXPECT_TRUE(ViewRouter::IsFirst());
    EXPECT_TRUE(app.Visible("ProtocolTips"));
}

TEST(ViewRouterLaterStart, NoAgreementNoTutorialAndTheNoteOnceADay) {
    Testing::TempDir dir;
    {
        // A real first run fills the folder here instead of SeasonDataDir, so what the app itself
        // stores is what the later starts read.
        AppHarness::Setup setup;
        setup.dataDir = dir.Path();
        setup.now = kMorning;
        AppHarness first(setup);
        first.Frame();
        first.Get<::ProtocolTips>().BtnConfirm();
        first.Wait(4);
        first.Get<UiViews::Global::Tutorial::Tutorial>().BtnExit();
        first.Wait(0.5);
    }
    {
        AppHarness::Setup setup;
        setup.dataDir = dir.Path();
        // 12:30 on the day the note was first shown, so it is not due again.
        setup.now = kMorning.AddHours(2);
        AppHarness sameDay(setup);
        sameDay.Frame();
        EXPECT_FALSE(sameDay.Visible("ProtocolTips"));
        EXPECT_FALSE(sameDay.Visible("Note"));
        EXPECT_FALSE(sameDay.Visible("Tutorial"));
        EXPECT_TRUE(sameDay.Visible("MenuBar"));
        EXPECT_TRUE(sameDay.Visible("HomePage"));
        EXPECT_EQ(sameDay.Router().layer, 0);
        EXPECT_EQ(sameDay.companion.nonFirstOpen, 1);
        EXPECT_EQ(sameDay.companion.firstOpen, 0);
    }
    AppHarness::Setup setup;
    setup.dataDir = dir.Path();
    // One minute past midnight, some 13 and a half hours after the first start: the calendar day
    // decides, not 24 elapsed hours.
    setup.now = DateTime(2025, 3, 6, 0, 1, 0, DateTimeKind::Local);
    // A link at launch is not followed while the note is due.
    setup.deeplink = "KeltoProject://Schedule";
    AppHarness nextDay(setup);
    nextDay.Frame();
    EXPECT_TRUE(nextDay.Visible("Note"));
    EXPECT_FALSE(nextDay.Visible("MenuBar"));
    EXPECT_EQ(nextDay.Router().layer, 1);
    // The line for a later start is held back until the note has closed.
    EXPECT_EQ(nextDay.companion.nonFirstOpen, 0);
    nextDay.Wait(3.5);
    EXPECT_FALSE(nextDay.Visible("Note"));
    EXPECT_TRUE(nextDay.Visible("MenuBar"));
    // The launch link is dropped, not postponed: the page is still Home after the note has gone.
    EXPECT_EQ(nextDay.Router().CurrentPageName, ViewPageEnum::Home);
    EXPECT_EQ(nextDay.Router().layer, 0);
    EXPECT_EQ(nextDay.companion.nonFirstOpen, 1);
    EXPECT_FALSE(nextDay.Visible("Tutorial"));
}

TEST(ViewRouterDeepLink, LaunchLinksAndLinksWhileRunning) {
    struct Case {
        std::string link;
        ViewPageEnum page;
    };
    // A query after the page name does not matter. The Setting link opens no page of its own and
    // leaves the app at Home, like a start without a link.
    for (const Case& c : {Case{"KeltoProject://Schedule", ViewPageEnum::Schedule},
                          Case{"KeltoProject://Schedule?from=widget", ViewPageEnum::Schedule},
                          Case{"KeltoProject://Setting", ViewPageEnum::Home}, Case{"", ViewPageEnum::Home}}) {
        SCOPED_TRACE(c.link);
        Testing::TempDir dir;
        // A folder with today's note already shown, since a note that is due would keep the link
        // from being followed.
        AppHarness app(LaterStart(dir.Path(), c.link));
        app.Frame();
        EXPECT_TRUE(app.Visible("MenuBar"));
        // Even the Setting link, which leads nowhere, silences the line: what counts is whether a
        // link was given.
        EXPECT_EQ(app.Router().CurrentPageName, c.page);
        // The opening line belongs to a plain start only.
        EXPECT_EQ(app.companion.nonFirstOpen, c.link.empty() ? 1 : 0);
    }
    Testing::TempDir dir;
    AppHarness app(LaterStart(dir.Path()));
    app.Frame();
    // A link that merely contains the app's name behind another scheme changes nothing.
    DeepLinks::Deliver("https://example.com/KeltoProject");
    EXPECT_EQ(app.Router().CurrentPageName, ViewPageEnum::Home);
    DeepLinks::Deliver("KeltoProject://Schedule");
    app.Frame();
    EXPECT_EQ(app.Router().CurrentPageName, ViewPageEnum::Schedule);
    EXPECT_TRUE(app.Visible("SchedulePage"));
    EXPECT_FALSE(app.Visible("HomePage"));
}

TEST(ViewRouterLayers, TwoOverlaysThenAStrayRecycle) {
    Testing::TempDir dir;
    AppHarness app(LaterStart(dir.Path()));
    ViewRouter& r = app.Router();
    app.Frame();
    // Each opening event adds a layer, and each RecycleLayer below takes one off without naming
    // the overlay it belongs to.
    EventBus::Emit(EventSet::OpenSpeehReg);
    EventBus::Emit(EventSet::OpenSafeTips);
    app.Wait(0.3);
    EXPECT_EQ(r.layer, 2);
    EXPECT_TRUE(r.is_voice);
    EXPECT_EQ(app.companion.inter, false);
    EXPECT_EQ(app.companion.touch, false);

    EventBus::Emit(EventSet::RecycleLayer);
    EXPECT_EQ(r.layer, 1);
    // One overlay is still open, so the companion must not be switched on yet.
    EXPECT_EQ(app.companion.inter, false);
    EventBus::Emit(EventSet::RecycleLayer);
    EXPECT_EQ(r.layer, 0);
    EXPECT_EQ(app.companion.inter, true);
    EXPECT_EQ(app.companion.render, true);
    // Touches come back only after the frame that closed the overlay.
    EXPECT_EQ(app.companion.touch, false);
    app.Frame();
    EXPECT_EQ(app.companion.touch, true);

    // Cleared so that "inter on" can only come from the stray recycle. The count stays at 0
    // instead of going negative, and on the home page the companion is switched on once more.
    app.companion.calls.clear();
    EventBus::Emit(EventSet::RecycleLayer);
    EXPECT_EQ(r.layer, 0);
    EXPECT_NE(std::find(app.companion.calls.begin(), app.companion.calls.end(), "inter on"),
              app.companion.calls.end());

    // Off the home page a stray recycle leaves her alone.
    r.JumpTo(ViewPageEnum::Setting);
    // Cleared after the jump, because leaving the home page talks to the companion too.
    app.companion.calls.clear();
    EventBus::Emit(EventSet::RecycleLayer);
    EXPECT_EQ(r.layer, 0);
    EXPECT_TRUE(app.companion.calls.empty());
}

TEST(ViewRouterLayers, OverlaysAskWhetherSheIsDrawn) {
    Testing::TempDir dir;
    AppHarness app(LaterStart(dir.Path()));
    app.Frame();
    EventBus::Emit(EventSet::OpenPlanPage);
    // The plan page keeps her drawn and the speech page does not; with both open, the one opened
    // last has decided.
    EXPECT_EQ(app.companion.render, true);
    EXPECT_TRUE(app.Router().is_plan);
    EventBus::Emit(EventSet::OpenSpeehReg);
    EXPECT_EQ(app.companion.render, false);
    EXPECT_EQ(app.Router().layer, 2);
}

TEST(ViewRouterJumpTo, SwitchesPagesAndTheCompanion) {
    Testing::TempDir dir;
    AppHarness app(LaterStart(dir.Path()));
    ViewRouter& r = app.Router();
    app.Frame();
    r.JumpTo(ViewPageEnum::Sign);
    app.Frame();
    EXPECT_TRUE(app.Visible("SignePageCtrl"));
    EXPECT_FALSE(app.Visible("HomePage"));
    EXPECT_EQ(app.companion.render, false);
    EXPECT_EQ(app.companion.inter, false);
    EXPECT_EQ(app.companion.touch, false);

    // JumpTo ignores both targets: Edit is not a page to jump to, nor is the value 7, and the
    // current page stays as it was.
    r.JumpTo(ViewPageEnum::Edit);
    r.JumpTo(static_cast<ViewPageEnum>(7));
    EXPECT_EQ(r.CurrentPageName, ViewPageEnum::Sign);

    r.JumpTo(ViewPageEnum::Home);
    EXPECT_EQ(app.companion.inter, true);
    // Coming home switches her on at once but touches only a frame later, as when an overlay
    // closes.
    EXPECT_EQ(app.companion.touch, false);
    app.Frame();
    EXPECT_EQ(app.companion.touch, true);
    EXPECT_TRUE(app.Visible("HomePage"));
    EXPECT_FALSE(app.Visible("SignePageCtrl"));
}

TEST(ViewRouterBackKey, FollowsTheChain) {
    Testing::TempDir dir;
    AppHarness app(LaterStart(dir.Path()));
    ViewRouter& r = app.Router();
    app.Frame();

    // Schedule page: back goes home.
    r.menu->Switch(ViewPageEnum::Schedule);
    app.Back();
    EXPECT_EQ(r.CurrentPageName, ViewPageEnum::Home);

    // The editor wins over every other flag.
    EventBus::EmitWithData(EventSet::OpenAddSchedule, {ViewRouter::ScheduleFinish{}});
    // Only the editor is really open; the other two flags are set by hand to compete with it. One
    // back must close the editor, bring the layer to 0 and leave the notification flag standing.
    r.is_popupMSG = true;
    r.is_plan = true;
    ASSERT_TRUE(r.is_edit);
    EXPECT_EQ(r.layer, 1);
    app.Back();
    EXPECT_FALSE(r.is_edit);
    EXPECT_TRUE(r.is_popupMSG);
    EXPECT_EQ(r.layer, 0);
    // Cleared by hand so that the next back finds only the notification flag.
    r.is_plan = false;

    // The notification list: back hides it.
    app.Back();
    EXPECT_FALSE(r.is_popupMSG);

    // Settings and check-in answer back themselves (by going home).
    for (ViewPageEnum page : {ViewPageEnum::Setting, ViewPageEnum::Sign}) {
        r.JumpTo(page);
        app.Back();
        EXPECT_EQ(r.CurrentPageName, ViewPageEnum::Home);
    }

    // An overlay without a flag swallows back.
    EventBus::Emit(EventSet::OpenSafeTips);
    // The settings page would answer back by going home, as just seen. The open layer, which has
    // no flag of its own, stops the key before it gets there.
    r.JumpTo(ViewPageEnum::Setting);
    app.Back();
    EXPECT_EQ(r.CurrentPageName, ViewPageEnum::Setting);
}

TEST(ViewRouterBackKey, SpeechPageAndPlanPopUp) {
    Testing::TempDir dir;
    AppHarness app(LaterStart(dir.Path()));
    ViewRouter& r = app.Router();
    app.Frame();
    EventBus::Emit(EventSet::OpenSpeehReg);
    app.Back();
    EXPECT_FALSE(r.is_voice);
    EXPECT_EQ(r.layer, 0);

    // The plan pop-up closed by its own button: the next back acts on the page below.
    r.JumpTo(ViewPageEnum::Sign);
    // A page other than Home lies below, so the effect of the next back can be seen. If closing by
    // button left `is_plan` set, that back would be spent on a pop-up already gone and the page
    // would stay Sign.
    r.ShowPlan();
    EXPECT_TRUE(r.is_plan);
    r.planPage->BtnClose();
    EXPECT_FALSE(r.is_plan);
    EXPECT_EQ(r.layer, 0);
    app.Back();
    EXPECT_EQ(r.CurrentPageName, ViewPageEnum::Home);

    // Now the pop-up is closed by the key itself, which must clear the flag and the layer just as
    // its button does.
    r.ShowPlan();
    app.Back();
    EXPECT_FALSE(r.is_plan);
    EXPECT_EQ(r.layer, 0);
}

// The first back on the home page only shows the hint and tells the host that the next one may
// quit. That offer lapses: still true at 0.3 s, it is false again by 2.4 s.
TEST(ViewRouterBackKey, HomeTwiceQuitsThroughTheHost) {
    Testing::TempDir dir;
    AppHarness app(LaterStart(dir.Path()));
    app.Frame();
    app.Back();
    app.Wait(0.3);
    EXPECT_TRUE(app.ShowsText("青岚:再按一次退出应用"));
    const auto calls = app.HostCalls("set_to_quit");
    ASSERT_FALSE(calls.empty());
    // The last call is what counts, since the host may have been told a state before.
    EXPECT_EQ(calls.back().at("args"), nlohmann::json::array({true}));
    app.Wait(2.1);
    EXPECT_EQ(app.HostCalls("set_to_quit").back().at("args"), nlohmann::json::array({false}));
}

TEST(ViewRouterEditor, OpenAddScheduleCarriesCallbackItemAndToastChoice) {
    Testing::TempDir dir;
    AppHarness app(LaterStart(dir.Path()));
    ViewRouter& r = app.Router();
    app.Frame();

    EventBus::EmitWithData(EventSet::OpenAddSchedule, {});
    EXPECT_FALSE(r.is_edit) << "an empty list opens nothing";

    // Just the callback: a blank new item with the toast.
    EventBus::EmitWithData(EventSet::OpenAddSchedule, {ViewRouter::ScheduleFinish{}});
    EXPECT_TRUE(r.is_edit);
    // With only the callback in the list there is no item to edit, and the message defaults to on.
    EXPECT_EQ(app.Get<UiViews::Schedule::scheduleEditPageManager>().Activity(), nullptr);
    EXPECT_TRUE(app.Get<UiViews::Schedule::scheduleEditPageManager>().NeedMsg());
    app.Get<UiViews::Schedule::scheduleEditPageManager>().BtnBackToMain();
    EXPECT_FALSE(r.is_edit);
    EXPECT_EQ(r.layer, 0);

    struct Case {
        // The third element may be of any type. The number 1 and the text "1" turn the message
        // off; 2 leaves it on, and so does `true`, which is not taken for the number 1.
        std::any third;
        bool needMsg;
    };
    for (const Case& c : {Case{1, false}, Case{std::string("1"), false}, Case{2, true}, Case{true, true}}) {
        auto item = std::make_shared<Models::ActivityData>();
        item->Name = "周五开会";
        Models::ActivityPtr saved;
        EventBus::EmitWithData(EventSet::OpenAddSchedule,
                               {ViewRouter::ScheduleFinish([&saved](Models::ActivityPtr a) { saved = a; }), item,
                                c.third});
        // Pointers are compared, so the editor must hold the very item passed in, not a copy.
        EXPECT_EQ(app.Get<UiViews::Schedule::scheduleEditPageManager>().Activity(), item);
        EXPECT_EQ(app.Get<UiViews::Schedule::scheduleEditPageManager>().NeedMsg(), c.needMsg);
        // Opening the editor also talks to the companion; from here on the log holds only what
        // finishing causes.
        app.companion.calls.clear();
        // Finishing hands the item to the caller's callback, closes the editor and gives its layer
        // back.
        r.scheduleEdit->OnFinish(item);
        EXPECT_EQ(saved, item);
        EXPECT_FALSE(r.is_edit);
        EXPECT_EQ(r.layer, 0);
        const bool reacted = std::find(app.companion.calls.begin(), app.companion.calls.end(), "addSchedule") !=
                             app.companion.calls.end();
        // She reacts to the new item only when the message is off, whereas "remind" is sent in all
        // four cases.
        EXPECT_EQ(reacted, !c.needMsg);
        EXPECT_NE(std::find(app.companion.calls.begin(), app.companion.calls.end(), "remind"),
                  app.companion.calls.end());
    }
}

TEST(ViewRouterUpdate, OpenUpdatePageNeedsAnUpdateInfo) {
    Testing::TempDir dir;
    AppHarness app(LaterStart(dir.Path()));
    ViewRouter& r = app.Router();
    app.Frame();
    // The payload has to hold an UpdateInfo; a bare version string is ignored and takes no layer.
    EventBus::EmitWithData(EventSet::OpenUpdatePage, {std::string("2.0.0")});
    EXPECT_EQ(r.layer, 0);
    Models::Net::UpdateInfo info;
    info.version = "2.0.0";
    info.description = "新的日程提醒";
    info.state = 1;
    EventBus::EmitWithData(EventSet::OpenUpdatePage, {info});
    app.Wait(0.3);
    EXPECT_EQ(r.layer, 1);
    EXPECT_EQ(app.companion.render, true) << "opened over the home page";
    EXPECT_TRUE(app.Visible("UpdatePage"));
}

// The dev server in this process, answering the version check with the given state.
class VersionServer {
public:
    // The order matters: the log hook is set and the port bound before the thread starts. Binding
    // to port 0 lets the system pick a free port, and the url is built from the one it returns.
    VersionServer(const std::filesystem::path& dir, int state) {
        const Settings settings = Settings::Generate();
        settings.Save(dir / "settings.json");
        auto config = DevServer::ServerConfig::Defaults();
        config.version["version"] = "9.9.0";
        config.version["description"] = "新的月历与节日提醒";
        config.version["state"] = state;
        _server = std::make_unique<DevServer::DevServer>(settings, config, dir / "feedback.db");
        // Runs while the test thread reads the count, hence the atomic.
        _server->LogLine = [this](std::string_view line) {
            if (line.find("GetVersionInfo") != std::string_view::npos) ++versionChecks;
        };
        url = "http://127.0.0.1:" + std::to_string(_server->Bind(0));
        _thread = std::thread([this] { _server->Run(); });
    }
    ~VersionServer() {
        // Stop makes Run return; without it join would wait forever, and destroying a thread that
        // was not joined ends the process.
        _server->Stop();
        _thread.join();
    }

    std::string url;
    std::atomic<int> versionChecks{0};

private:
    std::unique_ptr<DevServer::DevServer> _server;
    std::thread _thread;
};

TEST(ViewRouterUpdate, TheStartCheckAnnouncesOnlyANewerVersion) {
    // Both states offer version 9.9.0: state 1 opens the update page, state 0 opens nothing.
    for (int state : {1, 0}) {
        SCOPED_TRACE(state);
        Testing::TempDir dir;
        // Declared before the app and after the folder, so it is destroyed after the app that
        // calls it and before the folder its files are in.
        VersionServer server(dir.Path(), state);
        AppHarness::Setup setup = LaterStart(dir.Path());
        // Replaces the default address, where nothing listens.
        setup.server = server.url;
        AppHarness app(setup);
        // The request runs in real time: frames until the server answered and the reply came in.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline && !app.Visible("UpdatePage")) {
            app.Frame();
            // With state 0 no page ever appears, so this ends the loop. Both halves are needed:
            // the network may be idle because the request has not started, and the server may have
            // counted it while the reply is still on its way.
            if (server.versionChecks > 0 && !app.Shell().hooks.IsNetworkBusy()) break;
            // Frames advance only the app's clock; sleeping gives the server real time to answer.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        app.Wait(0.3);
        EXPECT_EQ(server.versionChecks, 1);
        EXPECT_EQ(app.Visible("UpdatePage"), state != 0);
        EXPECT_EQ(app.Router().layer, state != 0 ? 1 : 0);
        if (state != 0) {
            EXPECT_TRUE(app.ShowsText("版本: 9.9.0"));
        }
    }
}

TEST(ViewRouterStart, AnUnreadableStoreIsToldOnce) {
    Testing::TempDir dir;
    // The keys exist; the store is what cannot be read under them.
    Settings::Generate().Save(dir.Path() / "settings.json");
    // An output stream does not create folders: without this the write would fail silently and
    // there would be no damaged store to find.
    std::filesystem::create_directories(dir.Path() / "t");
    std::ofstream(dir.Path() / "t" / "ud.data") << "not an encrypted store";
    {
        AppHarness app(LaterStart(dir.Path()));
        app.Wait(0.3);
        EXPECT_TRUE(app.ShowsText("日程文件无法读取"));
    }
    // Preferences are reset and seeded anew here, so the silence of this start does not depend on
    // a mark kept in them.
    AppHarness again(LaterStart(dir.Path()));
    again.Wait(0.3);
    EXPECT_FALSE(again.ShowsText("日程文件无法读取"));
}

}  // namespace
}  // namespace KeltoProject
