#pragma once

#include <functional>

#include "engine/base/Component.h"
#include "engine/ui/Color.h"
#include "engine/ui/NodeRef.h"
#include "src/core/IPage.h"
#include "src/views/pages/global/Look.h"

namespace engine::ui {
class CanvasGroup;
class Node;
struct PointerEvent;
}  // namespace engine::ui

namespace KeltoProject::UiViews::Guide {

// A two-page swipe guide with a progress mark per page; skip and start both call OnStart.
class GuidePage : public engine::Component, public IPage {
  public:
    static constexpr float kFadeSeconds = 0.2f;
    // A drag must travel further than this to turn the page.
    static constexpr float kSwipeDistance = 50;

    // Builds the guide ("GuidePage") under parent, hidden.
    explicit GuidePage(engine::ui::Node& parent);
    ~GuidePage() override;

    void Init() override;
    void Display(bool isShow) override { Display(isShow, 0); }
    void Display(bool isShow, float duration);
    // 1 or 2; other numbers are ignored.
    void Switch(int page);
    void OnBeginDrag(const engine::ui::PointerEvent& ev);
    void OnEndDrag(const engine::ui::PointerEvent& ev);

    engine::ui::CanvasGroup* P1 = nullptr;
    engine::ui::CanvasGroup* P2 = nullptr;
    engine::ui::Node* SkipBtn = nullptr;
    engine::ui::Node* StartBtn = nullptr;
    engine::ui::Node* Process1 = nullptr;
    engine::ui::Node* Process2 = nullptr;
    engine::ui::Color ProcessActiveColor = Look::AccentOnCard.ink;
    engine::ui::Color ProcessDeactiveColor = Look::ControlOff;
    std::function<void()> OnStart;
    // The page shown last by Switch.
    int CurrentPage() const { return _page; }

  private:
    void Build(engine::ui::Node& parent);

    engine::ui::NodeRef _root;
    engine::ui::CanvasGroup* _canvas = nullptr;
    float _lastDragPosX = 0;
    int _page = 1;
};

}  // namespace KeltoProject::UiViews::Guide
