#include "src/views/pages/main/HomePage.h"

#include <fmt/format.h>
#include <array>

#include "engine/base/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/core/EventBus.h"
#include "src/core/Main.h"
#include "src/core/NativeWrapper.h"
#include "src/core/router/ViewRouter.h"
#include "src/views/pages/global/MessageView.h"
#include "src/views/pages/main/PageFrame.h"
#include "src/views/schedule/Notification.h"

namespace KeltoProject::UiViews::Home {

namespace ui = engine::ui;
using Commons::EventBus;
using Commons::EventSet;
using Commons::NativeWrapper;

namespace {

const ui::Color kText = ui::Color::Hex("#333333");
const ui::Color kSecondary = ui::Color::Hex("#888888");
const ui::Color kAccent = ui::Color::Hex("#3FB8AF");

// A round white button with a Material icon, anchored at the page's top-right corner.
ui::Node& RoundButton(ui::Node& parent, std::string name, std::string icon, ui::Vec2 anchor,
                      ui::Vec2 pos) {
    auto& button = parent.Add(std::move(name)).Anchor(anchor).Size({128, 128}).Pos(pos);
    button.Image(ui::Color::White().WithAlpha(0.92f)).Radius(64);
    button.Get<ui::Image>()->SetShadow({});
    button.Add("Icon").Size({128, 128}).Icon(std::move(icon), 64, kText).Raycast(false);
    return button;
}

}  // namespace

HomePage::HomePage(ui::Node& parent) {
    _instance = this;
    Build(parent);
}

HomePage::~HomePage() {
    if (_instance == this) _instance = nullptr;
}

std::string HomePage::DayName(int dayOfWeek) {
    static const std::array<const char*, 7> names{"日", "一", "二", "三", "四", "五", "六"};
    if (dayOfWeek < 0 || dayOfWeek > 6) return "";
    return names[static_cast<size_t>(dayOfWeek)];
}

void HomePage::Build(ui::Node& canvas) {
    root = &canvas.Add("HomePage").Stretch();
    root->Group();
    // The sky behind the companion; it reaches up under the status bar.
    auto& bg = root->Add("Bg").Stretch().Raycast(false);
    bg.Image(ui::Color::White());
    bg.Ensure<ui::Gradient>().SetKeys({{0, ui::Color::Hex("#FBD9C9")},
                                       {0.55f, ui::Color::Hex("#E4EEF6")},
                                       {1, ui::Color::Hex("#CFE8F2")}},
                                      {{0, 1}, {1, 1}});

    const ui::TextStyle clock = ui::TextStyle{}
                                    .Size(160)
                                    .Weight(ui::FontWeight::Light)
                                    .Colour(kText)
                                    .Align(ui::HAlign::Left);
    Time = &root->Add("Time").Anchor({0, 1}).Pivot({0, 1}).Pos({72, -40}).Size({720, 200});
    Time->Text("00:00", clock);
    Dt = &root->Add("Dt").Anchor({0, 1}).Pivot({0, 1}).Pos({84, -240}).Size({720, 64});
    Dt->Text("", ui::TextStyle{}.Size(40).Colour(kSecondary).Align(ui::HAlign::Left));

    // The column starts below the tutorial's skip button in the top-right corner.
    NotificationBtn = &RoundButton(*root, "NotificationBtn", "notifications", {1, 1}, {-104, -250});
    NotificationBtn->OnClick([this] { BtnNotification(); });
    SettingBtn = &RoundButton(*root, "SettingBtn", "settings", {1, 1}, {-104, -410});
    SettingBtn->OnClick([this] { BtnSetting(); });
    SignBtn = &RoundButton(*root, "SignBtn", "event_available", {1, 1}, {-104, -570});
    SignBtn->OnClick([this] { BtnSign(); });
    // The background and live-wallpaper switches come with the wallpaper; dimmed until then.
    BGBtn = &RoundButton(*root, "BGBtn", "image", {1, 1}, {-104, -730});
    LivepaperBtn = &RoundButton(*root, "LivepaperBtn", "wallpaper", {1, 1}, {-104, -890});
    for (ui::Node* off : {BGBtn, LivepaperBtn}) {
        off->Alpha(0.45f);
        off->Group().SetInteractable(false);
    }

    AddBtn = &root->Add("AddBtn").Anchor({1, 0}).Size({152, 152}).Pos({-112, 330});
    AddBtn->Image(kAccent).Radius(76).OnClick([this] { BtnAddSchedule(); });
    AddBtn->Get<ui::Image>()->SetShadow({ui::Color::Rgba(0, 0, 0, 0.12f), {0, 8}, 20});
    AddBtn->Add("Icon").Size({152, 152}).Icon("add", 72, ui::Color::White()).Raycast(false);
}

void HomePage::Init() {
    root->SetActive(true);
    HandleNotch();
    StopRoutine(_updateTimeFunc);
    _updateTimeFunc = StartRoutine(UpdateTime());
    if (NotificationCenter) {
        NotificationCenter->Display(false);
        NotificationCenter->OnExit = [this] {
            NotificationCenter->Display(false);
            ViewRouter::GetInstance()->is_popupMSG = false;
        };
        NotificationCenter->OnClickAdd = [this] { BtnAddSchedule(); };
        NotificationCenter->Init();
    }
    NativeWrapper::set_to_quit(false);
}

void HomePage::Display(bool isShow) {
    ShowPageNow(*root, isShow);
}
void HomePage::HandleNotch() {
    const float inset = Main::StatusBarInset();
    root->SetOffsetMax({0, -inset});
    root->Find("Bg")->SetOffsetMax({0, inset});
}

void HomePage::OnApplicationPause(bool paused) {
    if (paused || !_updateTimeFunc) return;
    StopRoutine(_updateTimeFunc);
    _updateTimeFunc = StartRoutine(UpdateTime());
}

engine::Routine HomePage::UpdateTime() {
    while (true) {
        const engine::DateTime now = engine::DateTime::Now();
        Time->Get<ui::Text>()->SetText(now.ToString("HH:mm"));
        Dt->Get<ui::Text>()->SetText(
            fmt::format("{}月{}日 星期{}", now.Month(), now.Day(), DayName(now.DayOfWeek())));
        double wait = 60 - now.Second();
        if (wait <= 0) wait = 0.1;
        co_await engine::Wait(wait);
    }
}

void HomePage::BtnNotification() {
    if (!NotificationCenter) return;
    NotificationCenter->Display(true);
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
    if (is_show_toast) {
        if (auto* toast = MessageView::GetInstance()) toast->ShowMsg("青岚:再按一次退出应用", 2);
        is_show_toast = false;
    }
    StopRoutine(_quitFunc);
    _quitFunc = StartRoutine(QuitWindow());
}

// While the window is open a second back press makes the host end the app.
engine::Routine HomePage::QuitWindow() {
    NativeWrapper::set_to_quit(true);
    co_await engine::Wait(2);
    NativeWrapper::set_to_quit(false);
    is_show_toast = true;
}

}  // namespace KeltoProject::UiViews::Home
