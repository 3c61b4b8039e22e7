#pragma once

#include "engine/base/Component.h"
#include "engine/tween/Tweener.h"

namespace engine::ui {
class CanvasGroup;
}

namespace KeltoProject {

class ScrollBar;

// Keeps a scroll bar in view while its text moves and fades it out once scrolling has stopped.
class AutoHideBar : public engine::Component {
  public:
    explicit AutoHideBar(ScrollBar& bar);

    // The bar at its top end, fully shown, no hide pending. Pages call it when they open a text.
    void Inithis();
    // Called whenever the scroll position changes.
    void StartHideBar();
    bool HidePending() const { return IsRoutineRunning(_delayHideFunc); }

    engine::ui::CanvasGroup* thisCan = nullptr;
    ScrollBar* mybar = nullptr;
    float delayTime = 1;

  private:
    engine::Routine DelayHide();
    void ShowFully();

    engine::RoutineHandle _delayHideFunc;
    engine::tween::TweenerPtr<float> _fadeAnimate;
};

}  // namespace KeltoProject
