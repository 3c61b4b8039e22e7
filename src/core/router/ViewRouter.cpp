/*
 * Decides which page or overlay is up and whether the companion may draw, react and be touched.
 * Start wires the global events to the private handlers, prepares the pages and picks the first
 * screen; after that, events open overlays and JumpTo changes the main page. Handlers that cover
 * the screen count themselves with AddLayer, and a matching RemoveLayer, called directly or
 * through RecycleLayer, must follow, or the companion stays off. The layer count, CurrentPageName
 * and the is_ flags are shared state: the back key and Ctrl+N read them to find what lies on top.
 */
#include "src/core/router/ViewRouter.h"

#include <string>

#include "engine/base/Preferences.h"
#include "engine/ui/UiSystem.h"
#include "src/core/EventBus.h"
#include "src/core/NativeWrapper.h"
#include "src/core/router/DeepLinks.h"
#include "src/core/router/MenuBar.h"
#include "src/net/CommonApi.h"
#include "src/net/UpdateInfo.h"
#include "src/views/pages/global/ConfirmDialog.h"
#include "src/views/pages/global/ContextMenu.h"
#include "src/views/pages/global/Loading.h"

namespace KeltoProject {

using Commons::EventBus;
using Commons::EventData;
using Commons::EventSet;
using Commons::NativeWrapper;
using Models::Net::UpdateInfo;

namespace {

constexpr const char* kIsFirstKey = "IsFirst";
constexpr const char* kScheduleLink = "KeltoProject://Schedule";

// OpenAddSchedule's position 2: its text read as an integer equals 1.
bool ReadsAsOne(const std::any& value) {
    // any_cast matches only the exact stored type, so each type a sender may use needs its own
    // probe. Text is compared as it stands: "1" passes, "01" does not, and a bool true falls
    // through to false.
    if (const auto* i = std::any_cast<int>(&value)) return *i == 1;
    if (const auto* l = std::any_cast<long>(&value)) return *l == 1;
    if (const auto* l = std::any_cast<int64_t>(&value)) return *l == 1;
    if (const auto* d = std::any_cast<double>(&value)) return *d == 1;
    if (const auto* s = std::any_cast<std::string>(&value)) return *s == "1";
    if (const auto* c = std::any_cast<const char*>(&value)) return std::string(*c) == "1";
    return false;
}

}  // namespace

bool ViewRouter::IsFirst() { return engine::Preferences::GetInt(kIsFirstKey, 0) == 0; }

void ViewRouter::ChangeIsFirst(int i) {
    engine::Preferences::SetInt(kIsFirstKey, i);
    engine::Preferences::Save();
}

void ViewRouter::Start() {
    // The order matters: ShowFirstScreen emits events that the handlers must already be registered
    // for, and InitPages hides everything, so running it later would hide the first screen again.
    RegisterHandlers();
    InitPages();
    DeepLinks::Subscribe([this](const std::string& url) { HandleDeepLink(url); });
    ShowFirstScreen();
}

void ViewRouter::RegisterHandlers() {
    EventBus::Register(EventSet::ProtocolTips, [this] { OnProtocolTips(); });
    EventBus::RegisterWithData(EventSet::EveryDayNote, [this](const EventData& data) {
        // The pointer form of any_cast gives null on a wrong type instead of throwing, so an empty
        // or odd payload means no automatic closing.
        const bool* autoClose = data.empty() ? nullptr : std::any_cast<bool>(&data[0]);
        OnEveryDayNote(autoClose && *autoClose);
    });
    EventBus::Register(EventSet::Tutorial, [this] { OnTutorial(); });
    EventBus::Register(EventSet::OpenSafeTips, [this] { OnOpenSafeTips(); });
    EventBus::Register(EventSet::OpenSpeehReg, [this] { OnOpenSpeehReg(false); });
    EventBus::Register(EventSet::OpenAndStartSpeehReg, [this] { OnOpenSpeehReg(true); });
    EventBus::RegisterWithData(EventSet::OpenAddSchedule,
                               [this](const EventData& data) { OnOpenAddSchedule(data); });
    EventBus::Register(EventSet::RecycleLayer, [this] { RemoveLayer(); });
    EventBus::RegisterWithData(EventSet::OpenUpdatePage,
                               [this](const EventData& data) { OnOpenUpdatePage(data); });
    EventBus::Register(EventSet::OpenPlanPage, [this] { OnOpenPlanPage(); });
    EventBus::Register(EventSet::RestartRemind, [this] {
        // The hook is looked up when the event arrives, so it may be set after this registration.
        if (companion.StartRemind) companion.StartRemind();
    });
    EventBus::Register(EventSet::FeedbackSuccess, [this] { OnFeedbackSuccess(); });
}

void ViewRouter::InitPages() {
    // The main pages are entered through JumpTo, which prepares them; until then none shows.
    for (IPage* page : {PageOf(ViewPageEnum::Home), PageOf(ViewPageEnum::Schedule),
                        PageOf(ViewPageEnum::Setting), PageOf(ViewPageEnum::Sign)}) {
        page->Display(false);
    }
    // These members are used without a null test, so all of them must be set before Start. Each is
    // initialised first and hidden afterwards.
    remindMsg->Init();
    menu->Init();
    menu->Display(false);
    scheduleEdit->Init(nullptr, true);
    scheduleEdit->Display(false, 0);
    speechReg->Init();
    speechReg->Display(false);
    loading->Init();
    loading->Display(false);
    safeTips->Init();
    safeTips->Display(false);
    updatePage->Init();
    updatePage->Display(false);
    planPage->Init();
    planPage->Display(false);
    tutorial->Init();
    tutorial->Display(false);
    EveryDayNote->Init();
    EveryDayNote->Display(false);
    ProtocolTips->Init();
    ProtocolTips->Display(false);
}

void ViewRouter::ShowFirstScreen() {
    // A first run opens only the agreement and the note here. The menu and the update check follow
    // in OnNoteFinished, as they do when the day's note is due.
    if (IsFirst()) {
        EventBus::Emit(EventSet::ProtocolTips);
        return;
    }
    if (EveryDayNote->NeedShow()) {
        EventBus::EmitWithData(EventSet::EveryDayNote, {true});
        return;
    }
    menu->Display(true);
    NativeWrapper::RefreshWidgetData();
    CheckUpdate();
    if (!DeepLinks::LaunchUrl().empty()) {
        HandleDeepLink(DeepLinks::LaunchUrl());
        return;
    }
    menu->Switch(ViewPageEnum::Home);
    if (OnNonFirstOpenInter) OnNonFirstOpenInter();
}

void ViewRouter::OnProtocolTips() {
    ProtocolTips->OnFinish = [this] { OnProtocolAccepted(); };
    // On a first run the layers go 1 for the agreement, 2 with the note, 1 on acceptance, 0 when
    // the note ends, then 1 and 0 again around the tutorial.
    AddLayer(false);
    // The note waits under the agreement and only starts closing once it is accepted.
    EventBus::EmitWithData(EventSet::EveryDayNote, {false});
    ProtocolTips->Display(true);
}

void ViewRouter::OnEveryDayNote(bool autoClose) {
    EveryDayNote->OnNoteFinish = [this] { OnNoteFinished(); };
    AddLayer(false);
    EveryDayNote->Display(true, 0, autoClose);
}

void ViewRouter::OnTutorial() {
    tutorial->OnFinish = [this] { OnTutorialFinished(); };
    // True keeps the companion drawn during the tutorial, though she neither interacts nor takes
    // touches.
    AddLayer(true);
    tutorial->Display(true, 0);
}

void ViewRouter::OnOpenSafeTips() {
    AddLayer(false);
    safeTips->Display(true, 0.2f);
}

void ViewRouter::OnOpenSpeehReg(bool startRecording) {
    AddLayer(false);
    speechReg->Display(true, 0.2f);
    // While this is set, the back key goes to BtnExit and Ctrl+N does nothing.
    is_voice = true;
    if (!startRecording) return;
    speechReg->PointerDown();
    speechReg->is_auto = true;
}

void ViewRouter::OnOpenAddSchedule(const EventData& data) {
    // Position 0 is the callback, 1 the item and 2 the message switch. An entry of another type
    // counts as absent; a bare lambda at position 0, for one, is not a ScheduleFinish and would
    // not be called.
    if (data.empty()) return;
    ScheduleFinish callback;
    if (const auto* cb = std::any_cast<ScheduleFinish>(&data[0])) callback = *cb;
    Models::ActivityPtr item;
    if (data.size() > 1) {
        if (const auto* given = std::any_cast<Models::ActivityPtr>(&data[1])) item = *given;
    }
    // A payload of {callback, item, "1"} gives false, and saving then runs TriggerAddSchedule;
    // {callback} alone gives true and saving skips it.
    const bool needMsg = !(data.size() > 2 && ReadsAsOne(data[2]));
    AddLayer(false);
    // The callback is captured by copy because the user saves long after the event's data has been
    // handed over. The layer is released before it runs.
    scheduleEdit->OnFinish = [this, callback, needMsg](Models::ActivityPtr saved) {
        EventBus::Emit(EventSet::RecycleLayer);
        EventBus::Emit(EventSet::RestartRemind);
        if (callback) callback(saved);
        if (!needMsg && companion.TriggerAddSchedule) companion.TriggerAddSchedule();
        is_edit = false;
    };
    // Cancelling releases the layer too, but whoever asked for the editor is not called back.
    scheduleEdit->OnCancel = [this](Models::ActivityPtr) {
        EventBus::Emit(EventSet::RecycleLayer);
        is_edit = false;
    };
    scheduleEdit->Init(std::move(item), needMsg);
    scheduleEdit->Display(true, 0.2f);
    is_edit = true;
}

void ViewRouter::OnOpenUpdatePage(const EventData& data) {
    if (data.empty()) return;
    // Without a version there is nothing to announce, and a layer opened for an empty page would
    // keep the companion switched off.
    const auto* info = std::any_cast<UpdateInfo>(&data[0]);
    if (!info) return;
    // The companion stays drawn only behind an update opened over Home; on the other pages JumpTo
    // has switched her off, and the layer must not bring her back.
    AddLayer(CurrentPageName == ViewPageEnum::Home);
    updatePage->Init(*info);
    updatePage->Display(true, 0.2f);
}

void ViewRouter::OnOpenPlanPage() {
    AddLayer(true);
    planPage->Display(true, 0.2f);
    is_plan = true;
}

void ViewRouter::OnFeedbackSuccess() {
    // Feedback reuses the note page and counts no layer, so the companion hooks stay as they are.
    EveryDayNote->Init();
    EveryDayNote->DisplayForFeedBack(true, 0.2f);
}

void ViewRouter::OnProtocolAccepted() {
    RemoveLayer();
    StartRoutine(RequestCalendarPermissionLater());
    // The note was shown with autoClose false under the agreement, so its closing has to be
    // started by hand here.
    EveryDayNote->StartAutoExit();
}

void ViewRouter::OnNoteFinished() {
    menu->Display(true);
    menu->Switch(ViewPageEnum::Home);
    CheckUpdate();
    RemoveLayer();
    // The flag is written as soon as the tutorial has been asked for, so quitting during the
    // tutorial does not repeat it. Quitting earlier, in the agreement or the note, starts the
    // first run over.
    if (IsFirst()) {
        EventBus::Emit(EventSet::Tutorial);
        ChangeIsFirst(1);
    } else if (OnNonFirstOpenInter) {
        OnNonFirstOpenInter();
    }
}

void ViewRouter::OnTutorialFinished() {
    RemoveLayer();
    menu->Switch(ViewPageEnum::Home);
    if (OnFirstOpenInter) OnFirstOpenInter();
}

engine::Routine ViewRouter::RequestCalendarPermissionLater() {
    co_await engine::Wait(0.5);
    NativeWrapper::RequestCalendarPermission();
}

IPage* ViewRouter::PageOf(ViewPageEnum page) const {
    switch (page) {
        case ViewPageEnum::Home: return HomeUI;
        case ViewPageEnum::Schedule: return ScheduleUI;
        case ViewPageEnum::Setting: return SettingUI;
        case ViewPageEnum::Sign: return SignPageUI;
        // Edit is not a main page and gives null, which makes JumpTo ignore it.
        default: return nullptr;
    }
}

void ViewRouter::JumpTo(ViewPageEnum page) {
    IPage* target = PageOf(page);
    if (!target) return;
    if (page == ViewPageEnum::Home) {
        CompanionOnHome();
    } else {
        // A touch routine still waiting from a jump to Home in this frame would otherwise switch
        // touch back on after it is disabled below.
        StopRoutine(_touchFunc);
        Call(companion.EnableRender, false);
        Call(companion.EnableInter, false);
        Call(companion.EnableTouch, false);
    }
    target->Init();
    // Init runs on every jump, even to the page already showing, but that page is not hidden
    // first. CurrentPage needs its own test because CurrentPageName already says Home before the
    // first jump.
    if (page != CurrentPageName && CurrentPage) CurrentPage->Display(false);
    CurrentPageName = page;
    CurrentPage = target;
    target->Display(true);
}

void ViewRouter::CompanionOnHome() {
    Call(companion.EnableRender, true);
    Call(companion.EnableInter, true);
    // The tap that brought us here must not land on her.
    StopRoutine(_touchFunc);
    _touchFunc = StartRoutine(EnableTouchAfterFrame());
}

engine::Routine ViewRouter::EnableTouchAfterFrame() {
    co_await engine::EndOfFrame();
    Call(companion.EnableTouch, true);
}

void ViewRouter::AddLayer(bool renderCharacter) {
    // Layers stack, so this may run while others are open; the latest caller decides whether the
    // companion is drawn.
    ++layer;
    StopRoutine(_touchFunc);
    Call(companion.EnableInter, false);
    Call(companion.EnableRender, renderCharacter);
    Call(companion.EnableTouch, false);
}

void ViewRouter::RemoveLayer() {
    // Going from 2 to 1 keeps interaction off, since an overlay remains. At 0 or below the count
    // is set to 0, so a surplus call cannot leave it at -1 and make the next AddLayer count to 0.
    --layer;
    if (layer > 0) {
        Call(companion.EnableInter, false);
        return;
    }
    layer = 0;
    if (CurrentPageName == ViewPageEnum::Home) CompanionOnHome();
}

void ViewRouter::HandleDeepLink(const std::string& url) {
    // The link may stand anywhere in the URL, so one with more text after it matches as well; case
    // has to agree.
    if (url.empty() || url.find(kScheduleLink) == std::string::npos) return;
    menu->Switch(ViewPageEnum::Schedule);
}

void ViewRouter::NotifyGlobalUpdateSchedule() {
    // Only the page on screen reloads; the other gets its Init from JumpTo when it is next
    // entered.
    if (CurrentPageName == ViewPageEnum::Schedule) {
        ScheduleUI->RequestSchedule();
    } else if (CurrentPageName == ViewPageEnum::Home) {
        HomeUI->RequestSchedule();
    }
}

void ViewRouter::ShowPlan() { EventBus::Emit(EventSet::OpenPlanPage); }

void ViewRouter::CheckUpdate() {
    // Stopping the earlier check keeps two of them from running side by side and each opening the
    // update page.
    StopRoutine(_updateFunc);
    _updateFunc = StartRoutine(CheckUpdateRoutine());
}

engine::Routine ViewRouter::CheckUpdateRoutine() {
    // Nobody is told when the check fails.
    co_await Models::Net::CommonApi::RequestVersionInfo([](const Models::Net::UpdateInfo& info) {
        if (info.state != 0) EventBus::EmitWithData(EventSet::OpenUpdatePage, {info});
    });
}

void ViewRouter::Update() {
    auto* ui = engine::ui::UiSystem::GetInstance();
    if (!ui) return;
    const auto& events = ui->GetCanvas().Events();
    if (events.GetKeyDown(engine::ui::Key::Back)) HandleBackKey();
    if (events.GetKeyDown(engine::ui::Key::N, {.ctrl = true})) HandleNewItemKey();
}

void ViewRouter::HandleNewItemKey() {
    // Under an overlay, the dialog or the editor itself, a second editor would open unseen.
    if (is_edit || is_voice || is_plan || layer > 0) return;
    if (const auto* dialog = ConfirmDialog::GetInstance(); dialog && dialog->IsOpen()) return;
    // An open context menu does not block the key; it is closed so that it does not linger beside
    // the editor.
    if (auto* menu = ContextMenu::GetInstance()) menu->Close();
    // Setting and Sign have no add button of their own here, so they borrow Home's.
    IShowsSchedule* page = CurrentPageName == ViewPageEnum::Schedule ? ScheduleUI : HomeUI;
    if (page) page->BtnAddSchedule();
}

void ViewRouter::HandleBackKey() {
    // The tips and the update lie over everything else, the editor and the speech page too.
    for (IOverlay* over : {static_cast<IOverlay*>(safeTips), static_cast<IOverlay*>(updatePage)}) {
        // The first taker ends the handling, so one press closes one thing; the tests run from the
        // topmost layer down.
        if (over && over->TakeBackKey()) return;
    }
    if (EveryDayNote && EveryDayNote->TakeBackKey()) return;
    if (is_edit) return scheduleEdit->HandleEscape();
    if (is_voice) return speechReg->BtnExit();
    if (is_popupMSG) {
        notification->Display(false);
        is_popupMSG = false;
        return;
    }
    if (is_plan) {
        // Its own close releases its layer and clears is_plan.
        planPage->BtnClose();
        is_plan = false;
        return;
    }
    // Any other open layer, such as the tutorial, swallows the key, so the page beneath it does
    // not react.
    if (layer > 0) return;
    switch (CurrentPageName) {
        case ViewPageEnum::Home: return HomeUI->HandleEscape();
        case ViewPageEnum::Schedule: return menu->Switch(ViewPageEnum::Home);
        case ViewPageEnum::Setting: return SettingUI->HandleEscape();
        case ViewPageEnum::Sign: return SignPageUI->HandleEscape();
        case ViewPageEnum::Edit: return scheduleEdit->HandleEscape();
    }
}

}  // namespace KeltoProject
