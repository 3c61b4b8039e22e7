/*
 * Shows a short message in a banner at the top of the screen, then fades it out again. One routine
 * handle and the tweens on the root and its group carry the state, so both ShowMsg and Clear stop
 * what is running before they start over. Call Init first, as it hides the banner and works out
 * its positions.
 */
#include "src/views/schedule/RemindMsg.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/core/Main.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/global/TextExtension.h"

namespace KeltoProject::UiViews::Schedule {

namespace ui = engine::ui;
namespace tw = engine::tween;

RemindMsg::RemindMsg(ui::Node& parent) {
    Build(parent);
}

void RemindMsg::Build(ui::Node& canvas) {
    root = &canvas.Add("RemindMsg").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Size({960, 150});
    root->Image(Look::Card).Radius(Look::CardRadius);
    root->Get<ui::Image>()->SetShadow({Look::ShadowInk.WithAlpha(0.10f), {0, 8}, 24});
    // The alarm sits on a soft accent disc at the banner's left end.
    root->Add("IconDisc")
        .Anchor({0, 0.5f})
        .Pos({90, 0})
        .Size({96, 96})
        .Image(Look::AccentSoft)
        .Radius(48)
        .Raycast(false);
    root->Group();
    root->Add("Icon").Anchor({0, 0.5f}).Pos({90, 0}).Size({96, 96}).Icon("alarm", 60,
                                                                         Look::Chosen.ink);
    Content = &root->Add("Content").Stretch({170, 0}, {-40, 0});
    Content->Text("", Look::Body().Align(ui::HAlign::Left).Wrap(ui::TextWrap::None));
}

void RemindMsg::Init() {
    root->SetActive(true);
    Clear();
    HandleNotch();
}

void RemindMsg::HandleNotch() {
    const float inset = Main::StatusBarInset();
    // With an inset of 40 the banner rests at -50 and drops to -70. Only the targets are stored
    // here, so a banner on screen does not move until its next tween.
    _closeVec = {0, -10 - inset};
    _showVec = {0, -30 - inset};
}

void RemindMsg::ShowMsg(const std::string& msg) {
    // Without this the older routine would wake up and fade out the newer message too early.
    StopRoutine(_showMsgFunc);
    _showMsgFunc = StartRoutine(ShowMsgRoutine(msg));
}

void RemindMsg::Clear() {
    StopRoutine(_showMsgFunc);
    auto& group = root->Group();
    // The tweens are stopped before the values are set, or they would overwrite them on the next
    // step.
    tw::Kill(&group);
    tw::Kill(root);
    group.SetAlpha(0);
    group.SetBlocksRaycasts(false);
    root->SetAnchoredPosition(_closeVec);
}

// The message is taken by value because the routine outlives the call that started it.
engine::Routine RemindMsg::ShowMsgRoutine(std::string msg) {
    auto& group = root->Group();
    TextExtension::SetTextWithEllipsis(*Content->Get<ui::Text>(), msg);
    tw::Kill(&group);
    tw::Kill(root);
    group.SetBlocksRaycasts(true);
    tw::Fade(group, 1, 0.4f);
    tw::Move(*root, _showVec, 0.4f);
    // The wait starts together with the 0.4 second fade-in, so the banner is fully visible for
    // about 4.1 seconds.
    co_await engine::Wait(4.5);
    tw::Fade(group, 0, 0.4f);
    tw::Move(*root, _closeVec, 0.4f);
    // Taps pass through as soon as the fade-out begins.
    group.SetBlocksRaycasts(false);
}

}  // namespace KeltoProject::UiViews::Schedule
