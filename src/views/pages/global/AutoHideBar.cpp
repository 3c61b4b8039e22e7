/*
 * Shows the bar at full alpha on each scroll change and, below the top, restarts a delayed fade.
 */
#include "src/views/pages/global/AutoHideBar.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Node.h"
#include "src/views/pages/global/ScrollBar.h"

namespace KeltoProject {

namespace {
constexpr float kFadeSeconds = 0.5f;
}

AutoHideBar::AutoHideBar(ScrollBar& bar) : thisCan(&bar.Root().Group()), mybar(&bar) {}

void AutoHideBar::Inithis() {
    mybar->SetValue(1);
    StopRoutine(_delayHideFunc);
    ShowFully();
}

void AutoHideBar::StartHideBar() {
    if (!mybar->Root().ActiveInHierarchy()) return;
    if (mybar->Value() >= 1) {
        // At the top the bar stays in view; a hide already asked for still comes.
        ShowFully();
        return;
    }
    ShowFully();
    // Restarting the wait counts it from the latest scroll: with a delay of 1, scrolls at 0 and
    // 0.4 seconds start the fade at 1.4.
    StopRoutine(_delayHideFunc);
    _delayHideFunc = StartRoutine(DelayHide());
}

engine::Routine AutoHideBar::DelayHide() {
    co_await engine::Wait(delayTime);
    _fadeAnimate = engine::tween::Fade(*thisCan, 0, kFadeSeconds);
}

void AutoHideBar::ShowFully() {
    // A fade left running would lower the alpha again after it is set to 1.
    if (_fadeAnimate) {
        _fadeAnimate->Kill();
        _fadeAnimate = nullptr;
    }
    thisCan->SetAlpha(1);
}

}  // namespace KeltoProject
