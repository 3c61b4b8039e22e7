#include "src/views/pages/global/UiCommonUtils.h"

#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace KeltoProject::Commons {

namespace {

// Without a runner there is no fade to stop (a scene being built or torn down).
void KillFades(engine::ui::CanvasGroup& canvas) {
    if (engine::tween::TweenRunner::GetInstance()) engine::tween::Kill(&canvas);
}

void SetCatchesInput(engine::ui::CanvasGroup& canvas, bool on) {
    canvas.SetInteractable(on);
    canvas.SetBlocksRaycasts(on);
}

}  // namespace

void UiCommonUtils::DisplayCanvasRightNow(engine::ui::CanvasGroup& canvas, bool isShow) {
    KillFades(canvas);
    canvas.SetAlpha(isShow ? 1.0f : 0.0f);
    SetCatchesInput(canvas, isShow);
}

void UiCommonUtils::DisplayCanvas(engine::ui::CanvasGroup& canvas, bool isShow, float duration) {
    DisplayCanvasWithTween(canvas, isShow, duration);
}

engine::tween::TweenerPtr<float> UiCommonUtils::DisplayCanvasWithTween(
    engine::ui::CanvasGroup& canvas, bool isShow, float duration) {
    // A new fade replaces a running one: two fades on one group would fight, and the older one
    // could win after the newer had finished.
    KillFades(canvas);
    SetCatchesInput(canvas, isShow);
    const float alpha = isShow ? 1.0f : 0.0f;
    // "At once" means this frame, not the next one the tween would first run in.
    if (duration <= 0) canvas.SetAlpha(alpha);
    auto fade = engine::tween::Fade(canvas, alpha, duration);
    fade->SetEase(engine::tween::Ease::OutSine);
    return fade;
}

}  // namespace KeltoProject::Commons
