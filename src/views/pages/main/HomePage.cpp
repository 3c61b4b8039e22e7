/*
 * Lays out the main page's controls, keeps its clock running and collects the coming items for the
 * notification panel. The constructor builds the nodes, Awake adds the speech bubble, and Init,
 * which may run again on a later visit, restarts the clock and wires the panel. The buttons hand
 * their work on through the router, the event bus or a callback. Two routines carry the timed
 * parts: one rewrites the clock each minute, the other holds open the short window in which a
 * second back press quits.
 */
#include "src/views/pages/main/HomePage.h"

#include <algorithm>
#include <charconv>

#include "engine/base/DateTime.h"
#include "engine/base/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/character/TalkView.h"
#include "src/core/DateText.h"
#include "src/core/EventBus.h"
#include "src/core/Main.h"
#include "src/core/NativeWrapper.h"
#include "src/core/router/ViewRouter.h"
#include "src/schedule/KeltoFileSystem.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/global/MessageView.h"
#include "src/views/pages/global/PageFrame.h"
#include "src/views/schedule/Notification.h"

namespace KeltoProject::UiViews::Home {

namespace ui = engine::ui;
namespace tw = engine::tween;
using Commons::EventBus;
using Commons::EventSet;
using Commons::NativeWrapper;

namespace {

// The API level of the host's system information ("33"); 0 when it is not a number.
int ApiLevel(const std::string& sdk) {
    int level = 0;
    // The number must fill the whole string: "33" gives 33, while "33a" stops early and an empty
    // string fails to parse, so both give 0.
    const auto [end, error] = std::from_chars(sdk.data(), sdk.data() + sdk.size(), level);
    return error == std::errc() && end == sdk.data() + sdk.size() ? level : 0;
}

// A round white button with a Material icon, anchored at the page's top-right corner.
ui::Node& RoundButton(ui::Node& parent, std::string name, std::string icon, ui::Vec2 anchor,
                      ui::Vec2 pos) {
    auto& button = parent.Add(std::move(name)).Anchor(anchor).Size({128, 128}).Pos(pos);
    button.Image(Look::Frosted.WithAlpha(0.92f)).Radius(64);
    button.Get<ui::Image>()->SetShadow(Look::CardShadow);
    button.Add("Icon").Size({128, 128}).Icon(std::move(icon), 64, Look::TextMain).Raycast(false);
    return button;
}

}  // namespace

HomePage::HomePage(ui::Node& parent) {
    Build(parent);
}

void HomePage::Build(ui::Node& canvas) {
    // No picture of its own: the background lies behind her, and the page lies over her.
    root = &canvas.Add("HomePage").Stretch();
    root->Group();
    Controls = &root->Add("Controls").Stretch();
    Controls->Group();

    const ui::TextStyle clock = Look::HomeClock().Align(ui::HAlign::Left);
    Time = &Controls->Add("Time").Anchor({0, 1}).Pivot({0, 1}).Pos({72, -40}).Size({720, 200});
    Time->Text("00:00", clock);
    Dt = &Controls->Add("Dt").Anchor({0, 1}).Pivot({0, 1}).Pos({84, -240}).Size({720, 64});
    Dt->Text("", Look::Body().Colour(Look::TextSecondary).Align(ui::HAlign::Left));

    // The column starts below the tutorial's skip button in the top-right corner.
    NotificationBtn =
        &RoundButton(*Controls, "NotificationBtn", "notifications", {1, 1}, {-104, -250});
    NotificationBtn->OnClick([this] { BtnNotification(); });
    SettingBtn = &RoundButton(*Controls, "SettingBtn", "settings", {1, 1}, {-104, -410});
    SettingBtn->OnClick([this] { BtnSetting(); });
    SignBtn = &RoundButton(*Controls, "SignBtn", "event_available", {1, 1}, {-104, -570});
    SignBtn->OnClick([this] { BtnSign(); });
    BGBtn = &RoundButton(*Controls, "BGBtn", "image", {1, 1}, {-104, -730});
    BGBtn->OnClick([this] { BtnChangeBG(); });
    // BtnChangeBG turns this icon node and not the button, so the round plate and its shadow stay
    // still.
    BGAni = BGBtn->Find("Icon");
    // Its action is the wallpaper's to set; it starts out offering the wallpaper.
    LivepaperBtn = &RoundButton(*Controls, "LivepaperBtn", "wallpaper", {1, 1}, {-104, -890});
    LivepaperBtn->OnClick([] {});
    ChatBtn = &RoundButton(*Controls, "ChatBtn", "chat", {1, 1}, {-104, -1050});

    AddBtn = &Controls->Add("AddBtn").Anchor({1, 0}).Size({152, 152}).Pos({-112, 330});
    AddBtn->Image(Look::PrimaryButton.ground).Radius(76).OnClick([this] { BtnAddSchedule(); });
    AddBtn->Get<ui::Image>()->SetShadow({Look::ShadowInk.WithAlpha(0.12f), {0, 8}, 20});
    AddBtn->Add("Icon").Size({152, 152}).Icon("add", 72, Look::PrimaryButton.ink).Raycast(false);
}

void HomePage::Awake() {
    talkView = &GetScene().Add<TalkView>(*root);
}

void HomePage::Init() {
    root->SetActive(true);
    HandleNotch();
    ChatBtn->SetActive(ChatFlag);
    // A loop left from an earlier Init is stopped first, or two of them would write the same
    // labels.
    StopRoutine(_updateTimeFunc);
    _updateTimeFunc = StartRoutine(UpdateTime());
    if (NotificationCenter) {
        NotificationCenter->Display(false);
        // Closing the panel must also clear the router's pop-up flag, which BtnNotification sets
        // when it opens the panel.
        NotificationCenter->OnExit = [this] {
            NotificationCenter->Display(false);
            ViewRouter::GetInstance()->is_popupMSG = false;
        };
        NotificationCenter->OnClickAdd = [this] { BtnAddSchedule(); };
        NotificationCenter->Init();
    }
    RequestSchedule();
    if (talkView) {
        talkView->Init();
        talkView->Display(false);
    }
    // The button shows from API level 24 up. A level that cannot be read counts as 0 and hides it.
    LivepaperBtn->SetActive(ApiLevel(NativeWrapper::GetSystemInfo().sdk) > 23);
    // Takes back a quit window that a back press may have left open with the host.
    NativeWrapper::set_to_quit(false);
}

void HomePage::Display(bool isShow) {
    ShowPageNow(*root, isShow);
}
void HomePage::HandleNotch() {
    // The page is stretched, so a negative top offset pulls its upper edge down: an inset of 60
    // starts the page 60 below the top.
    root->SetOffsetMax({0, -Main::StatusBarInset()});
}

void HomePage::OnApplicationPause(bool paused) {
    // Acts on the return only, and only once Init has started the clock. Restarting drops a wait
    // that was worked out before the pause.
    if (paused || !_updateTimeFunc) return;
    StopRoutine(_updateTimeFunc);
    _updateTimeFunc = StartRoutine(UpdateTime());
}

engine::Routine HomePage::UpdateTime() {
    while (true) {
        const engine::DateTime now = engine::DateTime::Now();
        Time->Get<ui::Text>()->SetText(Commons::DateText::Clock(now));
        Dt->Get<ui::Text>()->SetText(Commons::DateText::MonthDay(now) + " " +
                                     Commons::DateText::Weekday(now));
        // Sleeps until the minute turns: at second 42 it waits 18 seconds. The lower bound of 0.1
        // keeps the loop from running on without a pause.
        double wait = 60 - now.Second();
        if (wait <= 0) wait = 0.1;
        co_await engine::Wait(wait);
    }
}

void HomePage::RequestSchedule() {
    // Emptied before the store is asked, so with no store, or one not ready, the panel is
    // refreshed with an empty list and not with old items.
    _activityList.clear();
    auto* store = Controllers::KeltoFileSystem::GetInstance();
    if (store && store->IsInit()) {
        const engine::DateTime now = engine::DateTime::Now();
        const engine::DateTime last = now.AddDays(30);
        int daysWithItems = 0;
        for (engine::DateTime day = now; day <= last; day = day.AddDays(1)) {
            auto items = store->GetOneDayActivity(day);
            if (items.empty()) continue;
            // Sorts within one day. As the days are walked in order, the joined list runs by day
            // and then by deadline, and equal deadlines keep the store's order.
            std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
                return a->Deadline < b->Deadline;
            });
            _activityList.insert(_activityList.end(), items.begin(), items.end());
            // Empty days do not count. With items today and 2, 3, 7 and 9 days ahead, the scan
            // ends at the ninth day, with that day's items all included.
            if (++daysWithItems == 5) break;
        }
    }
    if (NotificationCenter) NotificationCenter->Refresh(_activityList);
}

void HomePage::BtnChangeBG() {
    auto* button = BGBtn->Get<ui::Button>();
    if (!button->Interactable()) return;
    // The button itself is the lock: it stays off until OnComplete, so two turns cannot overlap.
    button->SetInteractable(false);
    tw::Kill(BGAni);
    // The target is relative to the present angle, so each tap adds a half turn: 0 to -180, then
    // on to -360.
    tw::Rotate(*BGAni, BGAni->Rotation() - 180, 0.8f)
        ->SetEase(engine::tween::Ease::Linear)
        .OnComplete([this] { BGBtn->Get<ui::Button>()->SetInteractable(true); });
    // Runs as the turn starts, not when it ends.
    if (OnChangeBG) OnChangeBG();
}

void HomePage::SetTextColor(ui::Color color, float duration) {
    auto& time = *Time->Get<ui::Text>();
    auto& date = *Dt->Get<ui::Text>();
    // The date is the quieter line: the same colour, a little see-through.
    const ui::Color dateColor = color.WithAlpha(0.78f);
    // A colour change still running would go on writing its own colours, so it is stopped even
    // when the new colour is set at once.
    tw::Kill(&time);
    tw::Kill(&date);
    if (duration <= 0) {
        time.SetColor(color);
        date.SetColor(dateColor);
        return;
    }
    tw::ColorTo(time, color, duration);
    tw::ColorTo(date, dateColor, duration);
}

void HomePage::BtnNotification() {
    if (!NotificationCenter) return;
    NotificationCenter->Display(true);
    // Stays set until the panel's OnExit handler clears it.
    ViewRouter::GetInstance()->is_popupMSG = true;
}

void HomePage::BtnAddSchedule() {
    // No item: a new one; 1: the companion confirms it instead of a toast.
    EventBus::EmitWithData(
        EventSet::OpenAddSchedule,
        {ViewRouter::ScheduleFinish([this](Models::ActivityPtr) { Refresh(); }), std::any{}, 1});
}

void HomePage::BtnSetting() {
    ViewRouter::GetInstance()->JumpTo(ViewPageEnum::Setting);
}
void HomePage::BtnSign() {
    ViewRouter::GetInstance()->JumpTo(ViewPageEnum::Sign);
}

void HomePage::HandleEscape() {
    // The hint shows on the first press only. is_show_toast stays false until the window has run
    // out, so a press inside the window is not answered with the hint again.
    if (is_show_toast) {
        if (auto* toast = MessageView::GetInstance()) toast->ShowMsg("青岚:再按一次退出应用", 2);
        is_show_toast = false;
    }
    // Each press starts the two seconds afresh: presses at 0 and 1.5 seconds close the window at
    // 3.5. Without the stop, the first routine would close it at 2.
    StopRoutine(_quitFunc);
    _quitFunc = StartRoutine(QuitWindow());
}

// While the window is open a second back press makes the host end the app.
engine::Routine HomePage::QuitWindow() {
    NativeWrapper::set_to_quit(true);
    co_await engine::Wait(2);
    NativeWrapper::set_to_quit(false);
    // With the window shut, the next back press counts as a first one and shows the hint again.
    is_show_toast = true;
}

}  // namespace KeltoProject::UiViews::Home
