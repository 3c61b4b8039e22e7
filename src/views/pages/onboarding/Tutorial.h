#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/NodeRef.h"
#include "src/core/IHandleNotch.h"
#include "src/core/router/IFinishingOverlay.h"

namespace engine::ui {
class CanvasGroup;
class Node;
}  // namespace engine::ui

class MaskSetter;
class cardSetter;

namespace KeltoProject::UiViews::Global::Tutorial {

// The first run's tutorial: it points at the home page's buttons one by one, then lets the user
// practise the schedule card's swipes on the schedule page under a dimming mask.
class Tutorial : public engine::Component,
                 public IFinishingOverlay,
                 public IHandleNotch,
                 public engine::SingleInstance<Tutorial> {
  public:
    static constexpr float kFadeSeconds = 0.2f;

    // Builds the tutorial ("Tutorial") under parent.
    explicit Tutorial(engine::ui::Node& parent);
    ~Tutorial() override;
    // The schedule part's card and mask are components of their own.
    void Awake() override;

    void Init() override;
    void HandleNotch() override;
    void Display(bool isShow) override { Display(isShow, 0); }
    void Display(bool isShow, float duration) override;
    void BtnNext();
    void BtnExitThis();
    void changeTutorial();
    void BtnExit();

    engine::ui::CanvasGroup* Canvas = nullptr;
    engine::ui::Node* Container = nullptr;
    engine::ui::Node* SkipText = nullptr;
    engine::ui::CanvasGroup* SettingBtnStep = nullptr;
    engine::ui::CanvasGroup* LivepaperBtnStep = nullptr;
    engine::ui::CanvasGroup* SignBtnStep = nullptr;
    engine::ui::CanvasGroup* MicBtnStep = nullptr;
    engine::ui::Node* homeTutorial = nullptr;
    engine::ui::Node* schedueTutorial = nullptr;
    int32_t step = 0;

    MaskSetter* Mask() const { return _mask; }
    cardSetter* Card() const { return _card; }

  private:
    void Build(engine::ui::Node& parent);
    engine::ui::CanvasGroup& BuildStep(const char* name, const char* icon, const char* title,
                                       const char* body);
    // Puts each step's highlight over the button it explains, wherever the home page has it.
    void PlaceSpots();
    void PlaceSpot(engine::ui::CanvasGroup& stepGroup, const engine::ui::Node* target,
                   engine::ui::Vec2 fallback, bool above);
    void SetNextLabel(const char* label);

    engine::ui::NodeRef _root;
    engine::ui::Node* _next = nullptr;
    MaskSetter* _mask = nullptr;
    cardSetter* _card = nullptr;
};

}  // namespace KeltoProject::UiViews::Global::Tutorial
