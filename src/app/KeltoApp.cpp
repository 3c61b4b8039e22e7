#include "src/app/KeltoApp.h"

#include "engine/audio/Microphone.h"
#include "engine/audio/SdlMicrophone.h"
#include "engine/audio/VirtualMicrophone.h"
#include "engine/base/DataDirectory.h"
#include "engine/base/Preferences.h"
#include "engine/base/Scene.h"
#include "engine/base/Time.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/DesktopNotifier.h"
#include "engine/host/FakeHost.h"
#include "engine/host/GlibLoop.h"
#include "engine/host/HostMessagePump.h"
#include "engine/host/HostMessages.h"
#include "engine/http/HttpClient.h"
#include "engine/puppet/Animator.h"
#include "engine/puppet/CharacterView.h"
#include "engine/shell/CompanionWindow.h"
#include "engine/shell/Shell.h"
#include "engine/shell/Window.h"
#include "engine/ui/Canvas.h"
#include "src/app/AppTray.h"
#include "src/app/BackKeyGate.h"
#include "src/app/CompanionStart.h"
#include "src/app/DesktopReminders.h"
#include "src/app/DeepLinkSocket.h"
#include "src/app/InputPopup.h"
#include "src/character/CharacterController.h"
#include "src/character/InteractiveManager.h"
#include "src/character/TalkView.h"
#include "src/character/VoicePlayer.h"
#include "src/core/AndroidNativeCall.h"
#include "src/core/AppSocket.h"
#include "src/core/EventBus.h"
#include "src/core/GameInfo.h"
#include "src/core/Main.h"
#include "src/core/ReminderSettings.h"
#include "src/core/Settings.h"
#include "src/core/router/DeepLinks.h"
#include "src/core/router/MenuBar.h"
#include "src/core/router/ViewRouter.h"
#include "src/datatool/RunningApp.h"
#include "src/net/NetStartup.h"
#include "src/schedule/KeltoFileSystem.h"
#include "src/speech/SpeechRegPage.h"
#include "src/views/pages/global/ConfirmDialog.h"
#include "src/views/pages/global/ContextMenu.h"
#include "src/views/pages/global/Loading.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/global/MessageView.h"
#include "src/views/pages/main/HomePage.h"
#include "src/views/pages/main/SettingPage.h"
#include "src/views/pages/main/SignePageCtrl.h"
#include "src/views/pages/main/UpdatePage.h"
#include "src/views/pages/onboarding/Note.h"
#include "src/views/pages/onboarding/ProtocolTips.h"
#include "src/views/pages/onboarding/SafeTipsPage.h"
#include "src/views/pages/onboarding/Tutorial.h"
#include "src/views/pages/wallpaper/BackGroundFilter.h"
#include "src/views/pages/wallpaper/LiveWallpaperManager.h"
#include "src/views/schedule/Notification.h"
#include "src/views/schedule/PlanWindowCtrl.h"
#include "src/views/schedule/RemindMsg.h"
#include "src/views/schedule/SchedulePage.h"
#include "src/views/schedule/scheduleEditPageManager.h"

namespace KeltoProject::App {

namespace fs = std::filesystem;
using namespace UiViews;

namespace {
// The desktop file's name without its suffix: desktops group our notifications under it.
constexpr const char* kDesktopEntry = "org.kelto.Kelto";
}  // namespace

KeltoApp::KeltoApp(AppOptions options) : _options(std::move(options)) {}

KeltoApp::~KeltoApp() {
    // Installed microphones are held outside this object, so they are dropped by hand.
    engine::audio::Microphone::Clear();
    // The published pointer does not own the host and would dangle once _host is freed. It is
    // cleared only if it still points at ours, so a host published later by someone else stays in
    // place.
    if (Commons::AndroidNativeCall::TarActivity() == _host.get()) {
        Commons::AndroidNativeCall::SetTarActivity(nullptr);
    }
}

void KeltoApp::Prepare() {
    if (_options.dataDir) engine::DataDirectory::SetPath(*_options.dataDir);
    // Before anything is written into the data folder: lost keys must leave it as it was.
    const fs::path settings =
        _options.settings ? fs::path(*_options.settings) : Settings::DefaultPath();
    GameInfo::Configure(Settings::LoadOrCreate(settings, engine::DataDirectory::Path(),
                                               GameInfo::KeyedDataFiles()));
    engine::DataDirectory::Ensure();
    engine::Preferences::Open(engine::DataDirectory::Path() / "prefs.json");
    if (_options.server) GameInfo::OverrideHost(*_options.server);
    DeepLinks::SetLaunchUrl(_options.deeplink);
}

void KeltoApp::Build(engine::Shell& shell) {
    _shell = &shell;
    MakeMicrophone(shell);
    MakeHost(shell);
    BuildComponents(shell);
}

// --mic: a virtual microphone hears the file (and what a script's "mic" line gives it later);
// a window records from the sound card; headless without a file there is none.
void KeltoApp::MakeMicrophone(engine::Shell& shell) {
    using namespace engine::audio;
    // The list outlives a single KeltoApp, so a second build in the same process starts from an
    // empty one.
    Microphone::Clear();
    // Install takes ownership; the raw pointer handed back is for feeding files in later and holds
    // until the microphones are cleared.
    auto virtualMic = [] {
        auto mic = std::make_unique<VirtualMicrophone>();
        VirtualMicrophone* seen = mic.get();
        Microphone::Install(std::move(mic));
        return seen;
    };
    VirtualMicrophone* heard = nullptr;
    if (_options.mic) {
        heard = virtualMic();
        heard->HearFile(*_options.mic);
    } else if (!shell.Options().headless) {
        for (auto& device : SdlMicrophone::List()) Microphone::Install(std::move(device));
    }
    // The hook keeps its own copy of heard, which is why it is mutable: without a file in the
    // options, the first call installs a virtual microphone and later calls feed that same one.
    shell.hooks.OnMicFile = [heard, virtualMic](const fs::path& file) mutable {
        if (!heard) heard = virtualMic();
        heard->HearFile(file);
    };
}

void KeltoApp::MakeHost(engine::Shell& shell) {
    const fs::path dataDir = engine::DataDirectory::Path();
    if (_options.host == AppOptions::Host::Fake) {
        const fs::path log =
            _options.hostLog ? fs::path(*_options.hostLog) : dataDir / "host-log.jsonl";
        auto fake = std::make_unique<engine::FakeHost>(log);
        fake->wallpaperService = _options.desktopCompanion;
        _host = std::move(fake);
    } else {
        auto desktop =
            std::make_unique<engine::DesktopHost>(dataDir, GameInfo::Config().Get("sdk", "33"));
        desktop->OnQuit = [&shell] { shell.RequestQuit(); };
        desktop->OnVibrate = [&shell](int ms) { shell.ShakeWindow(ms / 1000.0); };
        if (_options.hostLog) desktop->SetLog(*_options.hostLog);
        shell.hooks.CompanionMenu = [host = desktop.get()] {
            std::vector<engine::PopupWindow::Line> lines;
            for (auto& line : host->CompanionMenu()) lines.push_back({line.text, line.action});
            return lines;
        };
        shell.hooks.CompanionPopup = {.card = Look::Card,
                                      .border = Look::Accent.WithAlpha(0.55f),
                                      .hover = Look::AccentSoft,
                                      .text = Look::TextMain,
                                      .title = Look::AccentOnCard.ink,
                                      .family = Look::FontFamily};
        _host = std::move(desktop);
    }
    Commons::AndroidNativeCall::SetTarActivity(_host.get());
    shell.hooks.OnHostMessage = [receiver = _host->Receiver()](const std::string& method,
                                                               const std::string& text) {
        engine::HostMessages::Send(receiver, method, text);
    };
    shell.hooks.CompanionTextSize = Look::Body().size;  // her bubble's
    shell.hooks.IsNetworkBusy = [] { return engine::HttpClient::Shared().InFlight() > 0; };
}

// In the tray she stays reachable with the window closed; unseen, the loop sleeps on the session
// bus between its frames.
AppTray& KeltoApp::AddTray(engine::Shell& shell) {
    auto& tray = shell.GetScene().Add<AppTray>(shell);
    // Only into a tray that shows her, and only while the user keeps it so.
    shell.hooks.CloseToTray = [&tray] { return tray.HideOnClose(ReminderSettings::KeepRunningOnClose(true)); };
    shell.hooks.WaitUnseen = [](double seconds) { engine::GlibLoop::Wait(seconds); };
    return tray;
}

// What another kelto or kelto-data asks of the running app: the window, or a change to the store
// that it makes with its own store, after which the pages and her reminders see it.
std::string KeltoApp::Answer(const std::string& request, engine::Shell& shell, Controllers::KeltoFileSystem& store,
                             AppTray* tray, engine::DesktopHost* host) {
    if (request == Commons::AppSocket::kShow) {
        if (tray) {
            tray->OpenWindow();
        } else {
            shell.ShowWindow();
        }
        return "ok";
    }
    const std::string prefix = Commons::AppSocket::kDataPrefix;
    if (!request.starts_with(prefix)) return "";
    std::string answer = DataTool::AnswerRequest(request.substr(prefix.size()), store, host);
    if (auto* router = ViewRouter::GetInstance()) router->NotifyGlobalUpdateSchedule();
    Commons::EventBus::Emit(Commons::EventSet::RestartRemind);
    return answer;
}

// Components are made in drawing order: what is made later lies on top.
void KeltoApp::BuildComponents(engine::Shell& shell) {
    engine::Scene& scene = shell.GetScene();
    engine::ui::Node& canvas = shell.GetCanvas().Root();
    shell.GetCanvas().Events().hoverTint = Look::Hover;

    scene.Add<Main>(Models::Net::NetStartup::Hooks());
    scene.Add<engine::HostMessagePump>();
    scene.Add<engine::GlibLoop>();  // the session bus's replies and signals
    // The store takes the data folder's lock; only then is the deep-link socket ours to replace.
    auto& store = scene.Add<Controllers::KeltoFileSystem>();
    auto& socket = scene.Add<DeepLinkSocket>(DeepLinkSocket::DefaultPath(engine::DataDirectory::Path()));
    AppTray* tray = shell.Options().headless ? nullptr : &AddTray(shell);
    socket.OnRequest = [&shell, &store, tray, host = dynamic_cast<engine::DesktopHost*>(_host.get())](
                           const std::string& request) { return Answer(request, shell, store, tray, host); };
    if (auto* desktop = dynamic_cast<engine::DesktopHost*>(_host.get()))
        scene.Add<BackKeyGate>(*desktop);

    // The sky, then 青岚 in front of it, then the pages over her.
    auto& background = scene.Add<BackGroundFilter>(canvas);
    scene.Add<Controllers::VoicePlayer>();
    auto& character =
        scene.Add<Controllers::Character::CharacterController>(canvas, shell.GetRenderer());
    auto& companion = scene.Add<Controllers::InteractiveManager>();
    if (_options.seed) {
        companion.Seed(*_options.seed);
        character.idleActions.Seed(*_options.seed);
    }
    character.HoverPointer = [&shell]() -> std::optional<engine::ui::Vec2> {
        if (auto* desktop = shell.GetCompanion()) return desktop->PointerOnCanvas();
        return std::nullopt;
    };
    // Away from the app's window, a due item also gets a note of its own beside her.
    companion.OnDeadline = [&shell](const std::string& text) {
        if (auto* desktop = shell.GetCompanion()) desktop->ShowNote("日程提醒", text, 4.5);
    };
    shell.hooks.IsCharacterInMotion = [&character] {
        return character.animator && character.animator->IsInMotion();
    };

    auto& home = scene.Add<Home::HomePage>(canvas);
    // The light of the background shown, kept for when she comes back from the desktop.
    auto sceneLight = std::make_shared<Look::FigureLight>();
    // On the desktop she stands on nothing: the sky and the home page's controls (whose fade in
    // would outlast hideHomeUI) stay behind in the window.
    if (auto* desktop = dynamic_cast<engine::DesktopHost*>(_host.get())) {
        // Her bubble stays on the screen where her window reaches past its edge.
        if (home.talkView) {
            home.talkView->OnScreen = [&shell]() -> std::optional<engine::ui::Rect> {
                if (auto* companion = shell.GetCompanion()) return companion->OnScreen();
                return std::nullopt;
            };
        }
        // There a toast rises above her and her bubble instead of crossing her.
        const auto keepClearOfHer = [&character, &home](bool on) {
            auto* toast = MessageView::GetInstance();
            if (!toast || !character.Drawables || !home.talkView) return;
            for (engine::ui::Node* node : {character.Drawables, &home.talkView->Root()}) {
                if (on) {
                    toast->KeepClearOf(*node);
                } else {
                    toast->LetGo(*node);
                }
            }
        };
        desktop->OnOpenCompanion = [&shell, &background, &home, &character, keepClearOfHer] {
            if (!shell.OpenCompanion()) return false;
            if (background.root) background.root->SetActive(false);
            if (auto* view = character.View()) view->SetLight({});
            if (home.Controls) home.Controls->SetActive(false);
            keepClearOfHer(true);
            return true;
        };
        desktop->OnCloseCompanion = [&shell, &background, &home, &character, sceneLight,
                                     keepClearOfHer] {
            shell.CloseCompanion();
            if (background.root) background.root->SetActive(true);
            if (auto* view = character.View()) view->SetLight(*sceneLight);
            if (home.Controls) home.Controls->SetActive(true);
            keepClearOfHer(false);
        };
    }
    home.OnChangeBG = [&background] { background.ChangeBG(); };
    background.OnTextColor = [&home](engine::ui::Color color, float seconds) {
        home.SetTextColor(color, seconds);
    };
    background.OnLight = [&character, &shell, sceneLight](const Look::FigureLight& light) {
        *sceneLight = light;
        // On the desktop she stands in no scene's light.
        if (auto* view = character.View(); view && !shell.GetCompanion()) view->SetLight(light);
    };
    auto& schedule = scene.Add<Schedule::SchedulePage>(canvas);
    // The menu bar belongs to the two tabs: the settings and check-in pages lie over it.
    auto& menu = scene.Add<MenuBar>(canvas);
    auto& setting = scene.Add<Setting::SettingPage>(canvas);
    auto& sign = scene.Add<Sign::SignePageCtrl>(canvas);
    auto& notification = scene.Add<Schedule::Notification>(canvas);
    home.NotificationCenter = &notification;
    auto& editor = scene.Add<Schedule::scheduleEditPageManager>(canvas);
    auto& speech = scene.Add<Speech::SpeechRegPage>(canvas);
    auto& plan = scene.Add<Schedule::PlanWindowCtrl>(canvas);
    auto& update = scene.Add<Update::UpdatePage>(canvas);
    auto& safeTips = scene.Add<Global::SafeTips::SafeTipsPage>(canvas);
    auto& tutorial = scene.Add<Global::Tutorial::Tutorial>(canvas);
    auto& note = scene.Add<Global::EveryDayNote::Note>(canvas);
    auto& protocol = scene.Add<::ProtocolTips>(canvas);
    auto& remind = scene.Add<Schedule::RemindMsg>(canvas);
    auto& loading = scene.Add<Global::Loading>(canvas);
    auto& input = scene.Add<InputPopup>(canvas);
    if (auto* desktop = dynamic_cast<engine::DesktopHost*>(_host.get())) {
        desktop->OnInputRequest = [&input](int id, const std::string& text, InputPopup::Done done) {
            input.Open(id, text, std::move(done));
        };
    }
    // Over the pages and their pop-ups; the toast still shows above them.
    scene.Add<ContextMenu>(canvas);
    scene.Add<ConfirmDialog>(canvas);
    auto& toast = scene.Add<MessageView>(canvas);
    if (speech.MicBtn) toast.KeepClearOf(*speech.MicBtn);
    // Host messages (wallpaper, typed text); its debug panel lies over everything.
    auto& wallpaper = scene.Add<LiveWallpaperManager>(canvas);
    wallpaper.SetEditTitle = [&editor](const std::string& text) { editor.SetTitle(text); };

    auto& router = scene.Add<ViewRouter>();
    router.HomeUI = &home;
    router.ScheduleUI = &schedule;
    router.SettingUI = &setting;
    router.SignPageUI = &sign;
    router.menu = &menu;
    router.scheduleEdit = &editor;
    router.notification = &notification;
    router.speechReg = &speech;
    router.loading = &loading;
    router.updatePage = &update;
    router.planPage = &plan;
    router.safeTips = &safeTips;
    router.remindMsg = &remind;
    router.EveryDayNote = &note;
    router.tutorial = &tutorial;
    router.ProtocolTips = &protocol;
    router.companion = {
        .EnableInter = [&companion](bool on) { companion.EnableInter(on); },
        .EnableRender = [&character](bool on) { character.EnableRender(on); },
        .EnableTouch = [&character](bool on) { character.EnableTouch(on); },
        .StartRemind = [&companion] { companion.StartRemind(); },
        .TriggerAddSchedule = [&companion] { companion.TriggerAddSchedule(); },
    };

    if (_options.desktopCompanion) scene.Add<CompanionStart>();
    AddDesktopReminders(shell);

    if (store.TakeBackedUpNotice()) toast.ShowMsg("日程文件无法读取，已备份原文件并重新开始", 3);
    if (!store.OpenFailure().empty()) toast.ShowMsg("日程文件无法打开：" + store.OpenFailure(), 3);
}

// Only with the desktop host: the fake host's runs stay off the session bus.
void KeltoApp::AddDesktopReminders(engine::Shell& shell) {
    if (!dynamic_cast<engine::DesktopHost*>(_host.get())) return;
    DesktopReminders::Hooks hooks{
        .SheIsSeen =
            [&shell] {
                auto* router = ViewRouter::GetInstance();
                return !shell.GetCompanion() && shell.GetWindow() &&
                       shell.GetWindow()->IsInFront() && router &&
                       router->CurrentPageName == ViewPageEnum::Home && !router->is_popupMSG;
            },
        .ShowWindowOnDay = [this](const engine::DateTime& day) { ShowWindowOnDay(day); },
        .OnStoreChanged =
            [] {
                if (auto* router = ViewRouter::GetInstance()) router->NotifyGlobalUpdateSchedule();
            },
        .Paused = [] { return AppTray::Paused(); },
    };
    shell.GetScene().Add<DesktopReminders>(
        std::make_unique<engine::DesktopNotifier>("青岚", kDesktopEntry),
        engine::DataDirectory::Path() / "reminders-checked", std::move(hooks));
}

void KeltoApp::ShowWindowOnDay(const std::optional<engine::DateTime>& day) {
    if (!_shell) return;
    if (auto* tray = _shell->GetScene().Find<AppTray>()) {
        tray->OpenWindow();
    } else if (_shell->GetWindow()) {
        _shell->ShowWindow();
    }
    auto* router = ViewRouter::GetInstance();
    auto* schedule = _shell->GetScene().Find<Schedule::SchedulePage>();
    if (!day || !router || !router->menu || !schedule) return;
    router->menu->Switch(ViewPageEnum::Schedule);
    schedule->OpenOnDay(*day);
}

}  // namespace KeltoProject::App
