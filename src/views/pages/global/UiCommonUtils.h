#pragma once

#include "engine/tween/Tweener.h"

namespace engine::ui {
class CanvasGroup;
}

namespace KeltoProject::Commons {

// Shows and hides pages and panels through their canvas group. The input switch (interactable and
// blocks-raycasts) follows at once, so a panel fading out no longer catches taps.
class UiCommonUtils {
  public:
    UiCommonUtils() = delete;

    static void DisplayCanvasRightNow(engine::ui::CanvasGroup& canvas, bool isShow);
    static void DisplayCanvas(engine::ui::CanvasGroup& canvas, bool isShow, float duration);
    // As DisplayCanvas, returning the fade so the caller can chain or wait on it.
    static engine::tween::TweenerPtr<float> DisplayCanvasWithTween(engine::ui::CanvasGroup& canvas,
                                                                   bool isShow, float duration);
};

}  // namespace KeltoProject::Commons
