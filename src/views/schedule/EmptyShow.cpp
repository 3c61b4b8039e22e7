/*
 * Builds the empty-day picture with its line of text and moves the pair between a large and a
 * small arrangement. Visibility and arrangement are separate: the canvas group fades the whole
 * view, while position and scale are set on the icon and the text. SetStatus jumps to an
 * arrangement, ChangeStatus glides there, and Display jumps first and then fades.
 */
#include "src/views/schedule/EmptyShow.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/global/UiCommonUtils.h"

namespace KeltoProject::UiViews::Schedule {

namespace ui = engine::ui;
namespace tw = engine::tween;
using Commons::UiCommonUtils;

EmptyShow::EmptyShow(ui::Node& parent) {
    Build(parent);
    // Needs the Icon and Tips nodes that Build has just made.
    SetStatus(true);
}

void EmptyShow::Build(ui::Node& parent) {
    root = &parent.Add("EmptyShowView").Stretch();
    Canvas = &root->Group();
    UiCommonUtils::DisplayCanvasRightNow(*Canvas, false);

    // A small still life: a misty disc, a calendar leaf on it, two drifting clouds.
    Icon = &root->Add("Icon").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Size({300, 300});
    Icon->Add("Mist").Stretch().Image(Look::AccentMist).Radius(150).Raycast(false);
    auto& leaf = Icon->Add("Leaf").Pos({0, -6}).Size({150, 160});
    leaf.Image(Look::Card).Radius(28).Raycast(false);
    leaf.Get<ui::Image>()->SetShadow({Look::AccentDark.WithAlpha(0.16f), {0, 8}, 20});
    leaf.Add("Band").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, 40});
    leaf.Find("Band")->Image(Look::Accent).Radius(20).Raycast(false);
    leaf.Add("Glyph").Pos({0, -18}).Size({100, 100}).Icon("event_available", 84, Look::AccentFaint);
    const ui::Color cloud = Look::Cloud.WithAlpha(0.9f);
    Icon->Add("CloudA").Pos({-108, 78}).Size({84, 34}).Image(cloud).Radius(17).Raycast(false);
    Icon->Add("CloudB").Pos({112, -92}).Size({64, 26}).Image(cloud).Radius(13).Raycast(false);
    Icon->Add("Spark").Pos({104, 96}).Size({18, 18}).Image(Look::Ornament).Radius(9);
    Icon->Find("Spark")->Raycast(false);

    Tips = &root->Add("Tips").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Size({900, 60});
    Tips->Text("这一天还没有安排，点右下角的 ＋ 添加吧",
               Look::Secondary().Size(34).Align(ui::HAlign::Center).Wrap(ui::TextWrap::None));
}

// Both ways of changing the arrangement call this first, so an older glide cannot pull the nodes
// away from the new target.
void EmptyShow::KillTweens() {
    tw::Kill(Icon);
    tw::Kill(Tips);
}

void EmptyShow::SetStatus(bool isBigSize) {
    KillTweens();
    // Both nodes hang from their top edge, so positions and scales belong together. Large, the 300
    // icon grows to 441 and spans 435 to 876 below the top, with the text at 924; small, it spans
    // 84 to 384, with the text at 408. Changing one constant alone alters these gaps of 48 and 24.
    Icon->SetAnchoredPosition({Icon->AnchoredPosition().x, isBigSize ? MaxIconPosY : MinIconPosY});
    Tips->SetAnchoredPosition({Tips->AnchoredPosition().x, isBigSize ? MaxTextPosY : MinTextPosY});
    Icon->Scale(isBigSize ? ScaleIconMaxValue : 1.0f);
    Tips->Scale(isBigSize ? 1.0f : ScaleTextMinValue);
}

void EmptyShow::ChangeStatus(bool isBigSize, float duration) {
    // With no time to animate over, the end state is set directly.
    if (duration <= 0) return SetStatus(isBigSize);
    KillTweens();
    tw::MoveY(*Icon, isBigSize ? MaxIconPosY : MinIconPosY, duration);
    tw::MoveY(*Tips, isBigSize ? MaxTextPosY : MinTextPosY, duration);
    tw::Scale(*Icon, isBigSize ? ScaleIconMaxValue : 1.0f, duration);
    tw::Scale(*Tips, isBigSize ? 1.0f : ScaleTextMinValue, duration);
}

void EmptyShow::Display(bool isShow, float duration, bool isBigSize) {
    // The arrangement is settled before the fade, so the view does not slide while it appears.
    SetStatus(isBigSize);
    UiCommonUtils::DisplayCanvas(*Canvas, isShow, duration);
}

}  // namespace KeltoProject::UiViews::Schedule
