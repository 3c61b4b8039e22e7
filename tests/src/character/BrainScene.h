/*
 * Sets up the character's surroundings for a test without a window and steps them frame by frame.
 * The BrainScene constructor copies the model into a temporary directory, points process-wide
 * services at it, and then adds components to one engine::Scene. A test calls StartOnHome, then
 * Frame for each step, and reads the outcome through the query methods or the component pointers.
 * Those services are shared by the whole process, so two BrainScenes must not be alive at once;
 * the destructor resets them for the next test.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/DataDirectory.h"
#include "engine/base/DateTime.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "engine/base/Resources.h"
#include "engine/base/Scene.h"
#include "engine/base/Time.h"
#include "engine/base/TimeSpan.h"
#include "engine/host/FakeHost.h"
#include "engine/puppet/Animator.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "src/character/CharacterController.h"
#include "src/character/InteractiveManager.h"
#include "src/character/InteractiveTables.h"
#include "src/character/TalkView.h"
#include "src/character/VoicePlayer.h"
#include "src/core/AndroidNativeCall.h"
#include "src/core/GameInfo.h"
#include "src/core/Settings.h"
#include "src/core/router/ViewRouter.h"
#include "src/schedule/KeltoFileSystem.h"
#include "src/views/pages/global/MessageView.h"
#include "src/views/schedule/RemindMsg.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/support/SceneInput.h"
#include "tests/support/TestSupport.h"

namespace KeltoProject::Testing {

namespace fs = std::filesystem;

// Tables small enough to read in a test: one row per condition, motions that the puppet
// fixture knows ("Wave", "Nod") where a test looks at them.
struct BrainTables {
    std::string motion = R"({
      "1": {"id": 1, "name": "wave", "trigger": "Wave", "remark": ""},
      "2": {"id": 2, "name": "nod", "trigger": "Nod", "remark": ""}})";
    // The hundreds of an id follow the condition that uses it: 201 and 202 belong to touch rows,
    // 801 to 804 to weather. The texts are all different, so what the bubble says tells which row
    // was picked. Row 701 alternates text and numbers between bars, and 501 holds a {schedule}
    // placeholder.
    std::string sentence = R"({
      "101": {"id": 101, "text": "你好呀", "remark": "", "duration": 3},
      "201": {"id": 201, "text": "摸头", "remark": "", "duration": 2.5},
      "202": {"id": 202, "text": "摸脸", "remark": "", "duration": 2.5},
      "301": {"id": 301, "text": "点空啦", "remark": "", "duration": 2.5},
      "401": {"id": 401, "text": "安静", "remark": "", "duration": 2.5},
      "501": {"id": 501, "text": "{schedule}的时间到啦", "remark": "", "duration": 4},
      "601": {"id": 601, "text": "记下啦", "remark": "", "duration": 2.5},
      "701": {"id": 701, "text": "第一段|1.5|第二段|2.0|", "remark": "", "duration": 4},
      "801": {"id": 801, "text": "下大雨", "remark": "", "duration": 2.5},
      "802": {"id": 802, "text": "大风", "remark": "", "duration": 2.5},
      "803": {"id": 803, "text": "好热", "remark": "", "duration": 2.5},
      "804": {"id": 804, "text": "好冷", "remark": "", "duration": 2.5},
      "901": {"id": 901, "text": "春节好", "remark": "", "duration": 2.5},
      "902": {"id": 902, "text": "元旦好", "remark": "", "duration": 2.5},
      "903": {"id": 903, "text": "国庆好", "remark": "", "duration": 2.5}})";
    std::string touch = R"({
      "1": {"id": 1, "name": "", "part": "Head", "remark": ""},
      "2": {"id": 2, "name": "", "part": "Face", "remark": ""}})";
    // The touch lists overlap: Head (1) is in rows 2 and 3, Face (2) in row 3 alone. The weather
    // rows differ from one another in id and sentence but not in condition, and so do the festival
    // rows, so the condition alone cannot tell them apart.
    std::string interactive = R"([
      {"id": 1, "condition": "open", "touch": [], "motion": [1], "sentence": [101], "remark": ""},
      {"id": 2, "condition": "touch", "touch": [1], "motion": [2], "sentence": [201], "remark": ""},
      {"id": 3, "condition": "touch", "touch": [1, 2], "motion": [1], "sentence": [202], "remark": ""},
      {"id": 4, "condition": "invalidTouch", "touch": [], "motion": [1], "sentence": [301], "remark": ""},
      {"id": 5, "condition": "silence", "touch": [], "motion": [2], "sentence": [401], "remark": ""},
      {"id": 6, "condition": "deadline", "touch": [], "motion": [1], "sentence": [501], "remark": ""},
      {"id": 7, "condition": "addSchedule", "touch": [], "motion": [2], "sentence": [601], "remark": ""},
      {"id": 8, "condition": "openFirst", "touch": [], "motion": [1], "sentence": [701], "remark": ""},
      {"id": 4027, "condition": "weatherFedback", "touch": [], "motion": [1], "sentence": [801], "remark": ""},
      {"id": 4028, "condition": "weatherFedback", "touch": [], "motion": [1], "sentence": [802], "remark": ""},
      {"id": 4030, "condition": "weatherFedback", "touch": [], "motion": [1], "sentence": [803], "remark": ""},
      {"id": 4032, "condition": "weatherFedback", "touch": [], "motion": [1], "sentence": [804], "remark": ""},
      {"id": 4013, "condition": "festivalFedback", "touch": [], "motion": [1], "sentence": [901], "remark": ""},
      {"id": 4025, "condition": "festivalFedback", "touch": [], "motion": [1], "sentence": [902], "remark": ""},
      {"id": 4023, "condition": "festivalFedback", "touch": [], "motion": [1], "sentence": [903], "remark": ""}])";

    // BrainScene calls this once, in its constructor, so a test must change the tables in its
    // setup before it builds the scene.
    Controllers::InteractiveTables Parse() const {
        return Controllers::InteractiveTables::Parse(motion, sentence, touch, interactive);
    }
};

struct BrainSetup {
    static BrainSetup On(engine::DateTime day) {
        BrainSetup setup;
        setup.now = day;
        return setup;
    }

    // The virtual clock starts here and moves with Frame, so times can be written out: an item
    // added before the first frame with 90 seconds to go is due at 10:31:30.
    engine::DateTime now{2025, 3, 5, 10, 30, 0, engine::DateTimeKind::Local};
    BrainTables tables;
    // Puts a model where the controller looks for her: the puppet fixture, or her own.
    bool withModel = true;
    fs::path model = fs::path(KELTO_SOURCE_DIR) / "tests/engine/puppet/fixtures/model";
    static fs::path Shipped() { return fs::path(KELTO_SOURCE_DIR) / "resources/character"; }
    // More motions for her, by name: the file's JSON.
    std::map<std::string, std::string> extraMotions;
};

// The companion's whole neighbourhood, headless: canvas, tweens, store, host, router (not
// started: only its slots and current page matter here), toast, reminder pop-up, voice, bubble,
// character and manager. The wall clock moves with the frames, 60 a second.
class BrainScene : public kelto::testing::SceneInput<BrainScene> {
  public:
    using Setup = BrainSetup;

    // The members are already built when this body runs: the time zone, the temporary directory
    // and the virtual clock are in force, and previousData holds the old path. The body sets paths
    // and settings first and adds components last, so a component that reads them while it is
    // being built finds this test's values.
    explicit BrainScene(Setup setup = Setup{}) : clock(setup.now) {
        engine::Time::Reset();
        // The line is copied because a string_view need not outlive the call. The sink captures
        // this, so the destructor has to take it out again.
        engine::Log::SetSink(
            [this](engine::Log::Level, std::string_view line) { logged.emplace_back(line); });
        engine::DataDirectory::SetPath(dir.Path() / "data");
        engine::Preferences::Open(dir.Path() / "prefs.json");
        Settings settings;
        settings.USER_DATA_KEY = "abcdefghijklmnopqrstuvwx";
        settings.SERVER_ACCESS_SECRET = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0";
        settings.TOKEN = "QUJD";
        settings.STATIC_ROOT_URL = "http://127.0.0.1:1";
        GameInfo::Configure(settings);
        // fs::copy creates just the last directory of its target, so the parent has to exist
        // first.
        fs::create_directories(dir.Path() / "resources");
        if (setup.withModel) {
            fs::copy(setup.model, dir.Path() / "resources" / "character",
                     fs::copy_options::recursive);
            // Written after the copy, so a motion named like one of the model's own takes its
            // place, and the source tree stays as it was.
            for (const auto& [name, json] : setup.extraMotions) {
                engine::WriteFileAtomically(
                    dir.Path() / "resources" / "character" / "motions" / (name + ".json"), json);
            }
        }
        fs::create_directories(dir.Path() / "resources");
        fs::create_directories(dir.Path() / "generated" / "voice");
        engine::Resources::SetRoot(dir.Path() / "resources");
        engine::Resources::SetGeneratedRoot(dir.Path() / "generated");
        host = std::make_unique<engine::FakeHost>(dir.Path() / "host.jsonl", [] { return 0.0; });
        Commons::AndroidNativeCall::SetTarActivity(host.get());

        scene = std::make_unique<engine::Scene>();
        ui = &scene->Add<engine::ui::UiSystem>(2340);
        scene->Add<engine::tween::TweenRunner>();
        store = &scene->Add<Controllers::KeltoFileSystem>();
        toast = &scene->Add<MessageView>(Root());
        remindMsg = &scene->Add<UiViews::Schedule::RemindMsg>(Root());
        remindMsg->Init();
        router.remindMsg = remindMsg;
        voice = &scene->Add<Controllers::VoicePlayer>();
        character = &scene->Add<Controllers::Character::CharacterController>(Root(), renderer);
        // Fixed seeds here and for the manager make the random choices the same in each run, so a
        // failure can be repeated.
        character->eyeAutoBlink.Seed(7);
        // Created before the bubble, as in the app: when a line's next piece and the bubble's
        // close fall in one frame, the piece comes first and replaces the text in place.
        manager = &scene->Add<Controllers::InteractiveManager>();
        manager->LoadTables(setup.tables.Parse());
        manager->Seed(11);
        talk = &scene->Add<UiViews::Home::TalkView>(Root());
    }
    ~BrainScene() {
        // The scene goes first, while the host, settings and directories its components may use
        // are still in place. The sink goes last, so lines logged during the teardown still reach
        // logged, which outlives this body.
        scene.reset();
        Commons::AndroidNativeCall::SetTarActivity(nullptr);
        GameInfo::Reset();
        engine::Resources::SetRoot({});
        engine::Resources::SetGeneratedRoot({});
        engine::Preferences::Open(dir.Path() / "unused.json");
        engine::DataDirectory::SetPath(previousData);
        engine::Log::SetSink({});
    }
    BrainScene(const BrainScene&) = delete;
    BrainScene& operator=(const BrainScene&) = delete;

    engine::ui::Canvas& Canvas() { return ui->GetCanvas(); }
    engine::ui::Node& Root() { return ui->GetCanvas().Root(); }

    // Starts the scene and switches interactions on, as the router does on the home page.
    void StartOnHome() {
        scene->Start();
        manager->EnableInter(true);
    }
    void Frame() {
        // The clock moves before the scene, so components see the new time; audio follows, so
        // sound started in this frame is pumped in it too. BeginInputFrame comes last: a press or
        // release made between two calls is still pending when the scene runs.
        clock.Advance(engine::TimeSpan::FromSeconds(kFrame));
        scene->Frame(kFrame);
        audio.Pump(kFrame);
        Canvas().Events().BeginInputFrame();
    }

    // What the bubble says, "" while it is closed or fading out.
    std::string Bubble() const { return talk->IsShow() ? talk->Content->Value() : std::string(); }
    // Unlike Bubble, this does not ask whether the pop-up is open, so a text here is no proof that
    // it is showing.
    std::string PopUp() const { return remindMsg->Content->Get<engine::ui::Text>()->Value(); }
    std::string Motion() const {
        return character->animator ? character->animator->CurrentMotion() : std::string();
    }
    // Reads the host's log from its beginning; to count the calls of one step, take the difference
    // of two readings. A record without a method counts as the empty name, and a log that cannot
    // be opened gives 0.
    int HostCalls(const std::string& method) const {
        std::ifstream in(host->LogFile());
        int count = 0;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && nlohmann::json::parse(line).value("method", "") == method) {
                ++count;
            }
        }
        return count;
    }
    // An item of today's store due `inSeconds` from now.
    Models::ActivityPtr AddItem(const std::string& name, double inSeconds, int advanceTime = 0) {
        // The deadline is taken from the virtual clock, so frames run before the call shift it.
        // This neither saves the store nor emits an event itself.
        auto item = std::make_shared<Models::ActivityData>();
        item->Name = name;
        item->Deadline = engine::DateTime::Now().AddSeconds(inSeconds);
        item->advanceTime = advanceTime;
        store->AddActiviy(item);
        return item;
    }
    // A voice clip of `seconds` for a sentence id.
    void WriteClip(const std::string& id, double seconds) {
        engine::audio::test::WavBytes wav;
        // Mono at 22050 samples a second: a clip of 2 seconds has 44100.
        wav.samples = engine::audio::test::Sine(seconds, 22050, 1, 0.5);
        engine::WriteFileAtomically(dir.Path() / "generated" / "voice" / (id + ".wav"),
                                    wav.Bytes());
    }

    kelto::testing::ScopedTimeZone zone;
    kelto::testing::TempDir dir;
    const fs::path previousData = engine::DataDirectory::Path();
    engine::VirtualClock clock;
    // Must follow clock: members are destroyed in reverse order, so the override ends before the
    // clock it refers to.
    engine::ScopedClock useClock{clock};
    std::vector<std::string> logged;
    std::unique_ptr<engine::FakeHost> host;
    engine::audio::AudioSystem audio{std::make_unique<engine::audio::VirtualAudioBackend>()};
    // A quarter of the 1080 by 2340 canvas each way (1080 / 4 = 270, 2340 / 4 = 585): the same
    // proportions with a sixteenth of the pixels.
    engine::Renderer renderer{270, 585};
    // Not a scene component here: the manager only reads its slots and current page.
    ViewRouter router;
    // Declared after the renderer, router, audio and host, so its components are gone before those
    // even when the constructor throws.
    std::unique_ptr<engine::Scene> scene;
    // The scene owns the objects behind these pointers; they dangle once it is reset.
    engine::ui::UiSystem* ui = nullptr;
    Controllers::KeltoFileSystem* store = nullptr;
    MessageView* toast = nullptr;
    UiViews::Schedule::RemindMsg* remindMsg = nullptr;
    Controllers::VoicePlayer* voice = nullptr;
    Controllers::Character::CharacterController* character = nullptr;
    UiViews::Home::TalkView* talk = nullptr;
    Controllers::InteractiveManager* manager = nullptr;
};

}  // namespace KeltoProject::Testing
