#include "src/speech/SpeechRegPage.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/core/EventBus.h"
#include "src/core/router/ViewRouter.h"

namespace KeltoProject::UiViews::Speech {

namespace ui = engine::ui;
namespace tw = engine::tween;
using Commons::EventBus;
using Commons::EventSet;

SpeechRegPage::SpeechRegPage(ui::Node& parent) {
    _instance = this;
    Build(parent);
}

SpeechRegPage::~SpeechRegPage() {
    if (_instance == this) _instance = nullptr;
}

void SpeechRegPage::Build(ui::Node& canvas) {
    root = &canvas.Add("SpeechRegPage").Stretch().Image(ui::Color::Black().WithAlpha(0.55f));
    root->Group();
    auto& panel = root->Add("RegPage").Anchor({0, 0}, {1, 0}).Pivot({0.5f, 0}).Size({0, 1100});
    panel.Image(ui::Color::White()).Radius(32);
    Title = &panel.Add("Title").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Pos({0, -90}).Size({900, 80});
    Title->Text("说出你的日程", ui::TextStyle{}.Size(56).Weight(ui::FontWeight::Medium).Align(ui::HAlign::Center));
    panel.Add("BtnExit").Anchor({1, 1}).Pos({-90, -90}).Size({110, 110}).Image(ui::Color::Clear())
        .OnClick([this] { BtnExit(); })
        .Add("Icon").Stretch().Icon("close", 64).Raycast(false);
    panel.Add("BtnSafeTips").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Pos({0, -190}).Size({600, 70})
        .Image(ui::Color::Clear()).OnClick([this] { BtnSafeTips(); })
        .Add("Label").Stretch().Raycast(false).Text(
            "录音权限说明", ui::TextStyle{}.Size(32).Colour(ui::Color::Hex("#3FB8AF")).Align(ui::HAlign::Center));
    MicBtn = &panel.Add("MicBtn").Anchor({0.5f, 0}).Pos({0, 360}).Size({240, 240});
    MicBtn->Image(ui::Color::Hex("#3FB8AF")).Radius(120);
    MicBtn->Group().SetInteractable(false);
    MicBtn->Add("Icon").Stretch().Icon("mic", 110, ui::Color::White()).Raycast(false);
}

void SpeechRegPage::Init() { root->SetActive(true); }

void SpeechRegPage::Display(bool isShow, float duration) {
    auto& group = root->Group();
    tw::Kill(&group);
    if (isShow && !root->ActiveSelf()) root->SetActive(true);
    group.SetInteractable(isShow);
    group.SetBlocksRaycasts(isShow);
    if (duration <= 0) {
        group.SetAlpha(isShow ? 1.0f : 0.0f);
    } else {
        tw::Fade(group, isShow ? 1.0f : 0.0f, duration);
    }
    if (!isShow) is_auto = false;
}

void SpeechRegPage::BtnExit() {
    if (_lockMicBtn) return;
    Display(false, 0.2f);
    EventBus::Emit(EventSet::RecycleLayer);
    ViewRouter::GetInstance()->is_voice = false;
}

void SpeechRegPage::BtnSafeTips() { EventBus::Emit(EventSet::OpenSafeTips); }

}  // namespace KeltoProject::UiViews::Speech
