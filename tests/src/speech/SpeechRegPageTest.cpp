/*
 * Drives the speech page from finger to server and back: a virtual microphone supplies the sound,
 * a press records it, and a dev server on a thread of this process takes the upload and answers
 * from a script. The tests check both ends, what the page shows and which fields the server
 * received. Start has to run first, since it makes the server, the app and the page pointer. Page
 * time is virtual and moves with Wait, while requests take real time, so answers are awaited with
 * Until or Answered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/audio/Microphone.h"
#include "engine/audio/VirtualMicrophone.h"
#include "engine/base/Preferences.h"
#include "engine/host/FakeHost.h"
#include "engine/shell/Shell.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "server/DevServer.h"
#include "src/core/AndroidNativeCall.h"
#include "src/core/CommonUtils.h"
#include "src/core/EventBus.h"
#include "src/core/Settings.h"
#include "src/core/router/ViewRouter.h"
#include "src/models/ActivityData.h"
#include "src/speech/SpeechRegPage.h"
#include "src/views/schedule/Notification.h"
#include "src/views/schedule/scheduleEditPageManager.h"
#include "tests/src/core/router/AppHarness.h"
#include "tests/src/core/router/TempDir.h"

namespace KeltoProject {
namespace {

using Commons::EventBus;
using Commons::EventSet;
using nlohmann::json;
using Testing::AppHarness;
using UiViews::Speech::SpeechRegPage;

// The dev server in this process, answering voice requests from a script.
class VoiceServer {
  public:
    // The settings are saved in the folder that Start also gives the app as its data folder. Port
    // 0 lets the system choose a free port, and Bind returns it before the thread starts, so url
    // is complete once the constructor ends.
    VoiceServer(const std::filesystem::path& dir, std::vector<json> replies) {
        const Settings settings = Settings::Generate();
        settings.Save(dir / "settings.json");
        auto config = DevServer::ServerConfig::Defaults();
        config.voiceReplies = std::move(replies);
        _server = std::make_unique<DevServer::DevServer>(settings, config, dir / "feedback.db");
        _server->LogLine = {};
        url = "http://127.0.0.1:" + std::to_string(_server->Bind(0));
        _thread = std::thread([this] { _server->Run(); });
    }
    // Stop has to come before join, which waits for Run to return. Without the join, destroying a
    // running std::thread would end the process.
    ~VoiceServer() {
        _server->Stop();
        _thread.join();
    }
    std::vector<json> Requests() const { return _server->VoiceRequests(); }
    // The names of request `i`'s text fields, in their order on the wire.
    std::vector<std::string> Fields(size_t i) const {
        std::vector<std::string> names;
        // Kept in a local because Requests returns by value: before C++23, a range-for over a part
        // of the temporary would walk freed memory.
        const auto requests = Requests();
        for (const auto& f : requests.at(i)["fields"]) names.push_back(f["name"]);
        return names;
    }
    std::string Field(size_t i, const std::string& name) const {
        const auto requests = Requests();
        for (const auto& f : requests.at(i)["fields"])
            if (f["name"] == name) return f["value"];
        // A field that was not sent gives a readable text, so a comparison fails with a clear
        // message instead of an exception.
        return "(absent)";
    }

    std::string url;

  private:
    std::unique_ptr<DevServer::DevServer> _server;
    std::thread _thread;
};

// Compared as whole lists, so the order counts as well as the names. The sentence that follows a
// kept context carries four more fields between the rate and the stamp.
const std::vector<std::string> kBare{"audio_rate", "ts", "sign"};
const std::vector<std::string> kWithContext{
    "audio_rate", "event", "last_pending_utter", "last_pending_words", "last_state", "ts", "sign"};

// An answer that leaves the page waiting for a time. The page sends its parts back with the next
// sentence: eventContent as event, and the cur_ values as last_pending_utter, last_pending_words
// and last_state.
json NeedTime() {
    return {{"state", 1},
            {"eventContent", "开会"},
            {"cur_pending_utter", "明天开会"},
            {"cur_pending_words", "开会"},
            {"cur_state", "need_time"}};
}

// The app on its home page, a virtual microphone hearing a steady voice, the server answering;
// the speech page opened as the menu bar opens it.
class SpeechRegPageTest : public ::testing::Test {
  protected:
    // Sets up in dependency order: the preferences are saved and the server is listening before
    // the app is built, because the app gets the server's url in its setup. The microphone is
    // installed before the page opens. Each reply answers one voice request, in order, so a test
    // lists as many as it will send.
    void Start(std::vector<json> replies) {
        engine::Preferences::Open(dir.Path() / "prefs.json");
        engine::Preferences::SetInt("IsFirst", 1);
        engine::Preferences::SetString(
            "LastDayNoteTime", std::to_string(Commons::CommonUtils::ToTimeStamp(setup.now)));
        engine::Preferences::Save();
        server = std::make_unique<VoiceServer>(dir.Path(), std::move(replies));
        setup.server = server->url;
        setup.dataDir = dir.Path();
        app = std::make_unique<AppHarness>(setup);
        auto owned = std::make_unique<engine::audio::VirtualMicrophone>();
        // 30 s at 8000 samples a second, twice the longest recording. A step of 0.3 radians a
        // sample makes a tone of about 382 Hz.
        std::vector<float> voice(8000 * 30);
        for (size_t i = 0; i < voice.size(); ++i)
            voice[i] = 0.3f * float(std::sin(double(i) * 0.3));
        owned->Hear(std::move(voice), 8000);
        engine::audio::Microphone::Install(std::move(owned));
        app->Wait(0.5);
        EventBus::Emit(EventSet::OpenSpeehReg);
        app->Wait(0.4);
        page = SpeechRegPage::GetInstance();
    }
    // Frames until `done`, for at most 10 s of real time (requests run in real time).
    bool Until(const std::function<bool()>& done) {
        // Each pass runs one frame before it asks, so the page's virtual time moves on while real
        // time passes. A false result means the ten seconds ran out, and callers assert on it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            app->Frame();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // Until the server got `n` voice requests and the answer came back; then the fades.
    void Answered(size_t n) {
        // n counts all voice requests since Start, not those since the last call. The request
        // count alone is not enough, as the server may have the request before the page has its
        // answer; the idle network and the unlocked page show that the answer was handled. A
        // failed assertion here leaves only this helper, and the test goes on.
        ASSERT_TRUE(Until([&] {
            return server->Requests().size() >= n && !app->Shell().hooks.IsNetworkBusy() &&
                   !page->IsLocked();
        })) << "no answer to voice request "
            << n;
        app->Wait(0.5);
    }
    // Holds the button for the given seconds of page time, which is the length of the recording,
    // and lets go to send it. The wait for a new stamp comes before the press, so it adds nothing
    // to the recording.
    void Say(double seconds) {
        PastTheLastStamp();
        app->Press("SpeechRegPage/MicBtn");
        app->Wait(seconds);
        app->Release("SpeechRegPage/MicBtn");
    }
    engine::ui::Vec2 MicCentre() const { return page->MicBtn->WorldRect().Center(); }
    std::string Timer() const { return page->TimerText->Value(); }
    // The server refuses a signed request whose fields it has taken with the same "ts", its
    // clock's second. Without a context a voice request signs the same fields every time, and
    // the virtual clock packs seconds of the page's time into a few real milliseconds, so a
    // sentence waits, in real time, until the server's clock has left the last request's second.
    void PastTheLastStamp() const {
        // The server is null once a test has destroyed it to play a lost network, and then there
        // is no stamp to wait for.
        const size_t taken = server ? server->Requests().size() : 0;
        if (taken == 0) return;
        const std::time_t last = std::stoll(server->Field(taken - 1, "ts"));
        while (std::time(nullptr) <= last)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    // Members are destroyed from the last to the first: the app goes before the server it talks
    // to, and the folder both use goes last.
    kelto::testing::TempDir dir;
    AppHarness::Setup setup;
    std::unique_ptr<VoiceServer> server;
    std::unique_ptr<AppHarness> app;
    SpeechRegPage* page = nullptr;
};

TEST_F(SpeechRegPageTest, AReleaseBeforeAnySampleSendsNothing) {
    Start({NeedTime()});
    app->Tap("SpeechRegPage/MicBtn");  // down and up in one frame: not a sample heard
    app->Wait(0.2);
    EXPECT_TRUE(app->ShowsText("未录制到声音！"));
    EXPECT_FALSE(page->IsRecording());
    app->Wait(1);
    EXPECT_TRUE(server->Requests().empty());
}

TEST_F(SpeechRegPageTest, DraggingUpMoreThan100PixelsAbandonsTheRecording) {
    Start({NeedTime(), NeedTime()});
    struct Case {
        float up;
        bool sent;
    };
    size_t sent = 0;
    // 150 is past the limit and 90 is short of it. Ten moves of 15 pixels cross 100 at the
    // seventh, with 105; ten moves of 9 never do. Screen y falls as the finger rises, hence the
    // subtraction.
    for (const Case c : {Case{150, false}, Case{90, true}}) {
        SCOPED_TRACE(c.up);
        const auto at = MicCentre();
        app->Press("SpeechRegPage/MicBtn");
        app->Wait(0.5);
        for (int step = 1; step <= 10; ++step) app->MoveTo(at.x, at.y - c.up * float(step) / 10);
        EXPECT_EQ(page->IsRecording(), c.sent);
        app->ReleaseAt(at.x, at.y - c.up);
        app->Wait(0.2);
        // A cancelled recording is not an empty one, so the message for no sound must stay away in
        // both cases.
        EXPECT_FALSE(app->ShowsText("未录制到声音！"));
        if (c.sent) {
            Answered(++sent);
        } else {
            app->Wait(1);
        }
        EXPECT_EQ(server->Requests().size(), sent);
    }
}

// A finger flicked up moves far in one event: the drag begins already above the button. Held
// 1.15 s and cancelled either way, the hold must send nothing (else the page stays locked over
// it and the next press is lost), and the next 2.5 s sentence arrives whole.
TEST_F(SpeechRegPageTest, ACancelledHoldLeavesTheNextSentenceWhole) {
    Start({NeedTime(), NeedTime()});
    size_t sent = 0;
    for (const int moves : {10, 1}) {
        SCOPED_TRACE(std::to_string(moves) + " moves up");
        const auto at = MicCentre();
        PastTheLastStamp();
        app->Press("SpeechRegPage/MicBtn");
        app->Wait(1.15);
        for (int step = 1; step <= moves; ++step)
            app->MoveTo(at.x, at.y - 150.0f * float(step) / float(moves));
        EXPECT_FALSE(page->IsRecording()) << "cancelled";
        app->ReleaseAt(at.x, at.y - 150);
        app->Frame();
        EXPECT_FALSE(page->IsLocked()) << "nothing is being sent";
        Say(2.5);
        Answered(++sent);
        ASSERT_EQ(server->Requests().size(), sent) << "only the sentence after the cancel";
        // 2.5 s of 16-bit samples at 8000 a second are 40000 bytes. The 600 bytes of slack are 300
        // samples, or 37.5 ms.
        const int bytes = server->Requests().back()["file"]["format"]["dataBytes"];
        EXPECT_NEAR(bytes, 2.5 * 8000 * 2, 600) << "2.5 s, within a few frames";
    }
}

TEST_F(SpeechRegPageTest, HoldingOnFor15SecondsSendsByItself) {
    Start({NeedTime()});
    app->Press("SpeechRegPage/MicBtn");
    app->Wait(0.1);
    // After 0.1 s there are 14.9 s left, shown as 15s; after 5.1 s there are 9.9 s left, shown as
    // 10s.
    EXPECT_EQ(Timer(), "15s");
    EXPECT_TRUE(app->ShowsText("松开发送，上滑取消"));
    app->Wait(5);
    EXPECT_EQ(Timer(), "10s");
    // This brings the hold to 15.1 s, just past the limit, with the button still down, so the
    // request can only come from the limit itself. The clip is then exactly 240000 bytes.
    app->Wait(10);
    Answered(1);
    EXPECT_EQ(server->Requests()[0]["file"]["format"]["dataBytes"], 15 * 8000 * 2)
        << "the whole clip";
    app->Release("SpeechRegPage/MicBtn");
    app->Wait(1);
    EXPECT_EQ(server->Requests().size(), 1u) << "the release after it does nothing";
}

TEST_F(SpeechRegPageTest, TheLevelBarsMoveWhileRecording) {
    Start({NeedTime()});
    app->Press("SpeechRegPage/MicBtn");
    app->Wait(0.35);
    // Only the tallest bar has to pass the height, and it is read while the button is still held.
    float tallest = 0;
    for (const auto& bar : page->VoiceWav->VoiceWavList->Children())
        tallest = std::max(tallest, bar->SizeDelta().y);
    EXPECT_GT(tallest, 100);
}

TEST_F(SpeechRegPageTest, TheRecognisingPanelCoversNeitherTitleNorButton) {
    // Strict comparisons: rectangles that merely share an edge do not overlap.
    const auto overlap = [](engine::ui::Rect a, engine::ui::Rect b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
               b.y < a.y + a.height;
    };
    Start({NeedTime(), NeedTime()});
    size_t answers = 0;
    // The first answer asks for a time, so the page shows the other title by the second sentence.
    // That is how one loop covers both titles, and why their order matters.
    for (const char* title : {"SpeechRegPage/Title", "SpeechRegPage/NoDateTimeTitle"}) {
        SCOPED_TRACE(title);
        Say(1);
        // However long the upload takes on a busy machine, the panel is judged once it shows.
        ASSERT_TRUE(Until([&] { return app->ShowsText("识别中"); }));
        const auto panel = app->Find("Loading/Panel");
        ASSERT_EQ(panel.size(), 1u);
        const auto shown = app->Find(title);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_FALSE(overlap(panel[0]->WorldRect(), shown[0]->WorldRect()));
        EXPECT_FALSE(overlap(panel[0]->WorldRect(), page->MicBtn->WorldRect()));
        Answered(++answers);
    }
}

TEST_F(SpeechRegPageTest, AMissingTimeIsAskedForAndTheContextTravelsBack) {
    const uint32_t due = 1741242600;  // 2025-03-06 14:30 in Shanghai
    Start({NeedTime(), {{"state", 0}, {"eventContent", "开会"}, {"time", due}}});
    Models::ActivityPtr opened;
    // The item travels as the second value of the event. The size is checked first because the
    // event may also be sent without one.
    EventBus::RegisterWithData(EventSet::OpenAddSchedule, [&](const Commons::EventData& data) {
        if (data.size() > 1) opened = std::any_cast<Models::ActivityPtr>(data[1]);
    });
    Say(1);
    app->Wait(0.05);
    EXPECT_TRUE(app->ShowsText("识别中"));
    Answered(1);
    // The first sentence has nothing before it, so it goes out without context fields.
    EXPECT_EQ(server->Fields(0), kBare);
    EXPECT_TRUE(app->Visible("SpeechRegPage/NoDateTimeTitle"));
    EXPECT_FALSE(app->Visible("SpeechRegPage/Title"));
    EXPECT_TRUE(app->Router().is_voice) << "the page waits for the next sentence";

    Say(1);
    Answered(2);
    EXPECT_EQ(server->Fields(1), kWithContext);
    EXPECT_EQ(server->Field(1, "event"), "开会");
    EXPECT_EQ(server->Field(1, "last_pending_utter"), "明天开会");
    EXPECT_EQ(server->Field(1, "last_pending_words"), "开会");
    EXPECT_EQ(server->Field(1, "last_state"), "need_time");
    ASSERT_TRUE(opened);
    EXPECT_EQ(*opened->Name, "开会");
    // The expected value is Local while the kind checked next is Unspecified, so this equality
    // compares the wall-clock time and not the kind.
    EXPECT_EQ(opened->Deadline,
              (engine::DateTime{2025, 3, 6, 14, 30, 0, engine::DateTimeKind::Local}));
    // A plain wall-clock time, as the editor's own: after a zone change it is still 14:30.
    EXPECT_EQ(opened->Deadline.Kind(), engine::DateTimeKind::Unspecified);
    EXPECT_TRUE(app->Router().is_edit);
    EXPECT_FALSE(app->Visible("SpeechRegPage"));
    EXPECT_FALSE(page->Context()) << "a complete answer drops the context";
}

// Away from the schedule page the saved item reaches the home page's list through the router.
TEST_F(SpeechRegPageTest, AnItemSpokenOnTheHomePageIsInItsListOnceSaved) {
    const uint32_t due = 1741242600;  // 2025-03-06 14:30 in Shanghai, tomorrow
    Start({{{"state", 0}, {"eventContent", "开会"}, {"time", due}}});
    const auto& list = app->Get<UiViews::Schedule::Notification>();
    // The home list holds rows of several types. get_if gives null for the others, so only content
    // rows are compared by their text.
    auto listed = [&list] {
        return std::any_of(list.Rows().begin(), list.Rows().end(), [](const auto& row) {
            const auto* other = std::get_if<UiViews::Schedule::OtherContentItem>(&row);
            return other && other->Content == "开会";
        });
    };
    Say(1);
    Answered(1);
    ASSERT_TRUE(app->Router().is_edit);
    // An item in the open editor is not in the list yet; it gets there only after BtnFinish.
    EXPECT_FALSE(listed());

    app->Get<UiViews::Schedule::scheduleEditPageManager>().BtnFinish();
    app->Wait(1);
    EXPECT_FALSE(app->Router().is_edit);
    EXPECT_EQ(app->Router().CurrentPageName, ViewPageEnum::Home);
    EXPECT_TRUE(listed());
}

// The server's words reach the editor cut to what a card shows, and are saved so.
TEST_F(SpeechRegPageTest, ALongSpokenTitleReachesTheEditorCut) {
    std::string spoken;
    // 5000 characters of three bytes each, 15000 bytes in all. The editor keeps 200 characters,
    // which are 600 bytes, and being a prefix of that size it ends on a whole character.
    for (int i = 0; i < 2500; ++i) spoken += "开会";
    Start({{{"state", 0}, {"eventContent", spoken}, {"time", 1741242600}}});
    Say(1);
    Answered(1);
    ASSERT_TRUE(app->Router().is_edit);
    auto& editor = app->Get<UiViews::Schedule::scheduleEditPageManager>();
    const std::string shown = editor.TitleInput->Value();
    EXPECT_EQ(shown.size(), 200u * 3);
    EXPECT_TRUE(spoken.starts_with(shown));
}

TEST_F(SpeechRegPageTest, AnswersWithoutAnItemShowTheErrorPanelAndDropTheContext) {
    json needDate = NeedTime();
    needDate["cur_state"] = "need_date";
    // Five answers for six sentences. The first and third keep a context, so the second and fourth
    // requests carry one; the second and fourth answers drop it, so the third and fifth go out
    // bare. The sixth sentence finds the script used up.
    Start({NeedTime(), {{"state", 7}}, needDate, {{"code", 1500}, {"data", "x"}}, {{"state", 3}}});
    struct Step {
        const char* what;
        const char* toast;  // nullptr: none
        bool error;
    };
    const Step steps[] = {{"needs more", nullptr, false},
                          {"nothing understood", nullptr, true},
                          {"needs more again", nullptr, false},
                          {"a server failure", "服务异常", true},
                          {"after the failure", nullptr, true}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].what);
        Say(0.5);
        Answered(i + 1);
        EXPECT_EQ(app->Visible("SpeechRegPage/ErrorPage"), steps[i].error);
        EXPECT_EQ(app->Visible("SpeechRegPage/RegPage"), !steps[i].error);
        if (steps[i].toast) {
            EXPECT_TRUE(app->ShowsText(steps[i].toast));
        }
        // Without this pause a toast could still be on screen in the next step.
        app->Wait(3.2);  // the toast goes
    }
    EXPECT_EQ(server->Fields(1), kWithContext);
    EXPECT_EQ(server->Fields(2), kBare) << "state 7 dropped the context";
    EXPECT_EQ(server->Fields(3), kWithContext);
    EXPECT_EQ(server->Fields(4), kBare) << "the failure dropped the context";
    EXPECT_TRUE(app->Visible("SpeechRegPage/Title"));

    // A press from the error panel shows the recording panel again.
    app->Press("SpeechRegPage/MicBtn");
    app->Wait(0.3);
    EXPECT_TRUE(app->Visible("SpeechRegPage/RegPage"));
    EXPECT_FALSE(app->Visible("SpeechRegPage/ErrorPage"));
    // This press is made by hand and not through Say, so it waits for a new stamp itself. The last
    // request was bare like this one and would sign the same fields within one second. No frames
    // run during the wait, so the recording does not grow.
    PastTheLastStamp();
    app->Release("SpeechRegPage/MicBtn");
    Answered(6);
    EXPECT_TRUE(app->ShowsText("语音服务不可用")) << "the script ran out: code 3000";
}

TEST_F(SpeechRegPageTest, AServerThatIsGoneIsANetworkFailure) {
    Start({});
    // The start's own requests (her weather greeting) are done and their toasts gone.
    ASSERT_TRUE(Until([&] { return !app->Shell().hooks.IsNetworkBusy(); }));
    app->Wait(3.5);
    ASSERT_FALSE(app->ShowsText("您的网络已断开"));
    // Stops the server and joins its thread while the app keeps the url, so the next upload finds
    // nobody listening.
    server.reset();
    Say(0.5);
    // Answered would read the request list of a server that no longer exists, so only the page's
    // lock is watched.
    ASSERT_TRUE(Until([&] { return !page->IsLocked(); }));
    app->Wait(0.5);
    EXPECT_TRUE(app->ShowsText("您的网络已断开"));
    EXPECT_TRUE(app->Visible("SpeechRegPage/ErrorPage"));
    // The toast says it above the button, not over it.
    const auto toast = app->Find("MessageView").front()->WorldRect();
    EXPECT_FALSE(toast.Overlaps(app->Find("SpeechRegPage/MicBtn").front()->WorldRect()));
}

TEST_F(SpeechRegPageTest, WhileSendingTheButtonTheDragAndTheWayOutAreLocked) {
    json slow = NeedTime();
    // Holds the answer back so that the page stays locked long enough for the three attempts
    // below.
    slow["delay"] = 1.5;
    Start({slow});
    Say(0.5);
    ASSERT_TRUE(Until([&] { return page->IsLocked(); }));
    // While the upload runs, the back key, the exit button and a new press must all be without
    // effect. Later the count of one request shows that the press sent nothing.
    app->Back();
    page->BtnExit();
    app->Press("SpeechRegPage/MicBtn");
    app->Wait(0.2);
    EXPECT_FALSE(page->IsRecording());
    app->Release("SpeechRegPage/MicBtn");
    EXPECT_TRUE(app->Router().is_voice);
    EXPECT_TRUE(app->Visible("SpeechRegPage"));
    Answered(1);
    EXPECT_EQ(server->Requests().size(), 1u);
    app->Back();
    app->Wait(0.4);
    EXPECT_FALSE(app->Visible("SpeechRegPage")) << "unlocked, the back key closes it";
    EXPECT_FALSE(app->Router().is_voice);
    EXPECT_FALSE(page->Context()) << "closing drops the context";
}

TEST_F(SpeechRegPageTest, ClosingThePageDropsTheContextSoTheNextSentenceStandsAlone) {
    // Each way of closing takes two sentences, one to leave a context and one to show that it is
    // gone, so two ways need four answers.
    Start({NeedTime(), NeedTime(), NeedTime(), NeedTime()});
    struct Way {
        const char* what;
        std::function<void()> close;
    };
    const Way ways[] = {{"the close button", [&] { app->Tap("SpeechRegPage/BtnExit"); }},
                        {"the back key", [&] { app->Back(); }}};
    size_t sent = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        Say(0.5);
        Answered(++sent);
        ASSERT_TRUE(page->Context());
        way.close();
        app->Wait(0.4);
        ASSERT_FALSE(app->Visible("SpeechRegPage"));
        EventBus::Emit(EventSet::OpenSpeehReg);
        app->Wait(0.4);
        EXPECT_TRUE(app->Visible("SpeechRegPage/Title"));
        EXPECT_FALSE(app->Visible("SpeechRegPage/NoDateTimeTitle"));
        Say(0.5);
        Answered(++sent);
        // sent has already been raised, so the index of the newest request is one less: 1 in the
        // first round and 3 in the second.
        EXPECT_EQ(server->Fields(sent - 1), kBare) << "an unrelated sentence, sent alone";
    }
}

TEST_F(SpeechRegPageTest, AHoldOnTheMenuBarRecordsUntilTheFingerLeavesTheButton) {
    Start({NeedTime(), NeedTime()});
    // Start leaves the page open, and here the long press on the menu bar has to open it, so it is
    // closed first. The end of each round closes it again, which also drops the context and makes
    // every request bare.
    page->BtnExit();
    app->Wait(0.4);
    struct Case {
        const char* what;
        bool entersButton;
        float up;  // how far above where it entered (or went down) the finger comes up
        bool sent;
    };
    size_t sent = 0;
    for (const Case c : {Case{"slid onto the button, then up and away", true, 150, false},
                         Case{"lifted on the button", true, 0, true},
                         Case{"lifted where it went down", false, 0, true}}) {
        SCOPED_TRACE(c.what);
        PastTheLastStamp();
        engine::ui::Node* menuMic = app->Find("MenuBar/MicBtn1").at(0);
        app->Press("MenuBar/MicBtn1");
        app->Wait(1.0);
        ASSERT_TRUE(page->IsRecording()) << "the long press opened the page recording";
        EXPECT_TRUE(page->is_auto);
        // The finger's path starts from the page's button if it slides there, otherwise from the
        // menu button where it went down. With up at 0 it is lifted on the spot, and both of those
        // cases send.
        const engine::ui::Vec2 at = c.entersButton ? MicCentre() : menuMic->WorldRect().Center();
        if (c.entersButton) app->MoveTo(at.x, at.y);
        app->MoveTo(at.x, at.y - c.up);
        app->ReleaseAt(at.x, at.y - c.up);
        app->Frame();
        // is_auto marks a recording begun by the long press and is cleared once the finger is
        // lifted, whether the sentence was sent or cancelled.
        EXPECT_FALSE(page->is_auto);
        EXPECT_FALSE(page->IsRecording());
        if (c.sent) {
            Answered(++sent);
        } else {
            app->Wait(1);
        }
        EXPECT_EQ(server->Requests().size(), sent);
        page->BtnExit();
        app->Wait(0.4);
    }
}

// A host that knows of no microphone, as a desktop without a sound card's input.
class NoMicHost : public engine::FakeHost {
  public:
    using FakeHost::FakeHost;
    bool HasMicrophone() override { return false; }
};

TEST_F(SpeechRegPageTest, TheMicrophonesTheEngineListsDecideAndWithoutOneTheTipsOpen) {
    Start({});  // served, so no failed greeting's toast comes in between
    page->BtnExit();
    app->Wait(0.4);
    NoMicHost host(dir.Path() / "nomic.jsonl");
    auto* previous = Commons::AndroidNativeCall::TarActivity();
    // The host now denies having a microphone while the engine still lists the virtual one. The
    // page opens all the same, so the engine's list decides; once that list is cleared, the tips
    // page opens instead.
    Commons::AndroidNativeCall::SetTarActivity(&host);
    app->Tap("MenuBar/MicBtn1");
    app->Wait(0.4);
    EXPECT_TRUE(app->Visible("SpeechRegPage")) << "the virtual microphone is one";
    page->BtnExit();
    app->Wait(0.4);

    engine::audio::Microphone::Clear();
    app->Tap("MenuBar/MicBtn1");
    app->Wait(0.4);
    EXPECT_FALSE(app->Visible("SpeechRegPage"));
    EXPECT_TRUE(app->Visible("SafeTipsPage"));
    EXPECT_TRUE(app->ShowsText("请开启录音权限"));
    // The host is a local of this test and is destroyed before the fixture's app, so the earlier
    // one is put back while both still exist.
    Commons::AndroidNativeCall::SetTarActivity(previous);
}

}  // namespace
}  // namespace KeltoProject
