/*
 * Builds the bottom bar and turns its taps into page changes and speech events. A tab goes through
 * Switch, which remembers the page, to Switch_lwp, which tells the router and then sets the bar's
 * look, the selected tab and the companion's interactions. The two microphone buttons, one for
 * each look, share one set of pointer handlers and press state: a press starts a timer, and either
 * the release or the timer decides between opening the speech page and opening it with recording
 * started.
 */
#include "src/core/router/MenuBar.h"

#include "engine/base/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "src/core/DeviceWords.h"
#include "src/core/EventBus.h"
#include "src/core/NativeWrapper.h"
#include "src/core/router/ViewRouter.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/global/MessageView.h"

namespace KeltoProject {

namespace ui = engine::ui;
using Commons::EventBus;
using Commons::EventSet;

namespace {
constexpr float kBarHeight = 230;
}

MenuBar::MenuBar(ui::Node& parent) {
    Build(parent);
}

void MenuBar::Build(ui::Node& parent) {
    root = &parent.Add("MenuBar").Anchor({0, 0}, {1, 0}).Pivot({0.5f, 0}).Size({0, kBarHeight});
    root->Group();
    // Home look: a soft veil rising from the bottom edge over the companion.
    Mask = &root->Add("Mask").Stretch({0, 0}, {0, 60}).Raycast(false);
    Mask->Image(Look::Card);
    Mask->Ensure<ui::Gradient>().SetKeys({{0, Look::Card}, {1, Look::Card}},
                                         {{0, 0}, {0.6f, 0.75f}, {1, 0.92f}});
    // Elsewhere: a solid bar.
    Bg = &root->Add("Bg").Stretch().Image(Look::Card);
    Bg->Get<ui::Image>()->SetShadow(Look::BarShadow);
    Home.Build(*root, "Home", "首页", "home", [this] { BtnHome(); }).Anchor({0.2f, 0.5f}).Pos({0, -10});
    Schedule.Build(*root, "Schedule", "日程", "calendar_month", [this] { BtnSchedule(); })
        .Anchor({0.8f, 0.5f}).Pos({0, -10});
    MicBtn1 = &BuildMic("MicBtn1", "button_mic", 168, 70);
    MicBtn2 = &BuildMic("MicBtn2", "button_mic2", 140, 20);
    button_mic = MicBtn1->Find("button_mic");
    button_mic2 = MicBtn2->Find("button_mic2");
}

// `raise` lifts the button above the bar's middle, less the 10 units by which the tabs are lowered
// too: 70 puts the home microphone at 60, 20 puts the other at 10. Half the size as radius makes
// the disc round.
ui::Node& MenuBar::BuildMic(const char* name, const char* image, float size, float raise) {
    auto& mic = root->Add(name).Anchor({0.5f, 0.5f}).Pos({0, raise - 10}).Size({size, size});
    auto& disc = mic.Add(image).Stretch().Image(defaultColor).Radius(size / 2);
    disc.Get<ui::Image>()->SetShadow({Look::AccentDark.WithAlpha(0.35f), {0, 8}, 22});
    mic.Add("Icon").Stretch().Icon("mic", size * 0.5f, Look::PrimaryButton.ink).Raycast(false);
    mic.OnPointerDown([this](ui::PointerEvent&) { OnpointDown(); });
    mic.OnPointerUp([this](ui::PointerEvent&) { OnpointUp(); });
    mic.OnPointerExit([this](ui::PointerEvent&) { OnpointExit(); });
    return mic;
}

void MenuBar::Init() {
    root->SetActive(true);
    EnsureLayout(true);
}

// Hiding leaves the node active but transparent, and also stops it from blocking raycasts, so the
// unseen bar does not swallow taps meant for what lies beneath.
void MenuBar::Display(bool isShow) {
    if (isShow) root->SetActive(true);
    auto& group = root->Group();
    group.SetAlpha(isShow ? 1.0f : 0.0f);
    group.SetInteractable(isShow);
    group.SetBlocksRaycasts(isShow);
}

void MenuBar::Switch(ViewPageEnum page) {
    status1 = page;
    Switch_lwp(page);
}

// Leaves status1 alone, so pauseSwitch can come back to the page last chosen. Pages other than
// home and schedule are only passed to the router; the bar keeps its look and selected tab.
void MenuBar::Switch_lwp(ViewPageEnum page) {
    ViewRouter::GetInstance()->JumpTo(page);
    if (page == ViewPageEnum::Schedule) {
        EnsureLayout(false);
        EnableInter(false);
        Schedule.Set(true);
        Home.Set(false);
    } else if (page == ViewPageEnum::Home) {
        EnsureLayout(true);
        EnableInter(true);
        Home.Set(true);
        Schedule.Set(false);
    }
}

// With the schedule chosen, pausing shows home while status1 still says Schedule, and resuming
// returns there.
void MenuBar::pauseSwitch(bool isToPause) { Switch_lwp(isToPause ? ViewPageEnum::Home : status1); }

void MenuBar::EnsureLayout(bool isHomePage) {
    Mask->SetActive(isHomePage);
    MicBtn1->SetActive(isHomePage);
    Bg->SetActive(!isHomePage);
    MicBtn2->SetActive(!isHomePage);
}

void MenuBar::EnableInter(bool enable) {
    const auto& hook = ViewRouter::GetInstance()->companion.EnableInter;
    // The hook is empty until the companion fills it, and calling an empty std::function would
    // throw.
    if (hook) hook(enable);
}

void MenuBar::BtnMic() {
    if (Commons::NativeWrapper::HasRecordPermission()) {
        EventBus::Emit(EventSet::OpenSpeehReg);
        return;
    }
    EventBus::Emit(EventSet::OpenSafeTips);
    // The toast view may not exist; the safety tips are asked for either way.
    if (auto* toast = MessageView::GetInstance()) toast->ShowMsg(Commons::DeviceWords::MicMissingToast(), 3);
}

void MenuBar::BtnMicKeep() {
    if (Commons::NativeWrapper::HasRecordPermission()) {
        EventBus::Emit(EventSet::OpenAndStartSpeehReg);
        return;
    }
    EventBus::Emit(EventSet::OpenSafeTips);
    if (auto* toast = MessageView::GetInstance()) toast->ShowMsg(Commons::DeviceWords::MicMissingToast(), 3);
}

void MenuBar::OnpointDown() {
    time1 = engine::Time::Seconds();
    is_this = true;
    // One pending long press at a time: an earlier press's timer must not reset the flag this
    // press's release clears.
    StopRoutine(_pressFunc);
    is_changeable = true;
    _pressFunc = StartRoutine(LongPress());
    ColourMic(pressedColor);
}

// Released at 0.3 s with a delay of 1 s, OnpointUp has cleared is_changeable and the timer does
// nothing but set it again. Still held at 1 s, it opens the page and starts recording, and the
// later release only restores the colour.
engine::Routine MenuBar::LongPress() {
    co_await engine::Wait(delayTime);
    if (is_changeable) BtnMicKeep();
    is_changeable = true;
}

void MenuBar::OnpointUp() {
    if (engine::Time::Seconds() - time1 < delayTime) {
        is_changeable = false;
        if (is_this) BtnMic();
    }
    ColourMic(defaultColor);
}

// Sliding off before the delay cancels both outcomes: the timer finds is_changeable false, and the
// release finds is_this false. After the delay the long press has had its turn, so nothing
// changes.
void MenuBar::OnpointExit() {
    if (engine::Time::Seconds() - time1 < delayTime) {
        is_changeable = false;
        is_this = false;
    }
}

// Both discs are coloured together, so they match whichever one the layout shows.
void MenuBar::ColourMic(ui::Color color) {
    button_mic->Get<ui::Image>()->SetColor(color);
    button_mic2->Get<ui::Image>()->SetColor(color);
}

}  // namespace KeltoProject
