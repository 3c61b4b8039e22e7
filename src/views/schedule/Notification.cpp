#include "src/views/schedule/Notification.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"

namespace KeltoProject::UiViews::Schedule {

namespace ui = engine::ui;
namespace tw = engine::tween;

Notification::Notification(ui::Node& parent) {
    _instance = this;
    Build(parent);
}

Notification::~Notification() {
    if (_instance == this) _instance = nullptr;
}

void Notification::Build(ui::Node& canvas) {
    root = &canvas.Add("Notification").Stretch();
    root->Group().SetAlpha(0);
    Mask = &root->Add("Mask").Stretch().Image(ui::Color::Black());
    Mask->Group().SetAlpha(0);
    Mask->OnClick([this] { BtnExit(); });
    Frame = &root->Add("Frame").Anchor({0, 0}, {1, 0}).Pivot({0.5f, 0}).Size({0, 1873}).Pos(ClosePos);
    Frame->Image(ui::Color::White()).Radius(32);
    auto& title = Frame->Add("TitleCellView")
                      .Anchor({0, 1}, {1, 1})
                      .Pivot({0.5f, 1})
                      .Pos({0, -40})
                      .Size({0, 110});
    title.Add("Title")
        .Stretch({64, 0}, {-200, 0})
        .Text("今日提醒",
              ui::TextStyle{}.Size(44).Weight(ui::FontWeight::Medium).Align(ui::HAlign::Left));
    title.Add("AddBtn")
        .Anchor({1, 0.5f})
        .Pos({-190, 0})
        .Size({110, 110})
        .Image(ui::Color::Clear())
        .OnClick([this] {
            if (OnClickAdd) OnClickAdd();
        })
        .Add("Icon")
        .Stretch()
        .Icon("add", 64, ui::Color::Hex("#3FB8AF"))
        .Raycast(false);
    title.Add("BtnExit")
        .Anchor({1, 0.5f})
        .Pos({-80, 0})
        .Size({110, 110})
        .Image(ui::Color::Clear())
        .OnClick([this] { BtnExit(); })
        .Add("Icon")
        .Stretch()
        .Icon("expand_more", 64)
        .Raycast(false);
}

void Notification::Init() {
    root->SetActive(true);
}

void Notification::Display(bool isShow) {
    _shown = isShow;
    auto& group = root->Group();
    tw::Kill(Frame);
    tw::Kill(&Mask->Group());
    group.SetBlocksRaycasts(isShow);
    if (isShow) {
        root->SetActive(true);
        group.SetAlpha(1);
        tw::Move(*Frame, OpenPos, 0.25f);
        tw::Fade(Mask->Group(), 0.76f, 0.25f);
        return;
    }
    Mask->Group().SetAlpha(0);
    // Slid out, the panel is gone from view (and from taps) until shown again.
    tw::Move(*Frame, ClosePos, 0.25f)->OnComplete([this] {
        if (!_shown) root->Group().SetAlpha(0);
    });
}

void Notification::BtnExit() {
    if (OnExit) OnExit();
}

}  // namespace KeltoProject::UiViews::Schedule
