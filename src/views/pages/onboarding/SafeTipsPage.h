#pragma once

#include "engine/base/Component.h"
#include "engine/ui/NodeRef.h"
#include "src/core/router/IOverlay.h"

namespace engine::ui {
class CanvasGroup;
class Node;
}  // namespace engine::ui

namespace KeltoProject::UiViews::Global::SafeTips {

// Explains why voice input needs the microphone, whenever it is wanted and none is available.
class SafeTipsPage : public engine::Component, public IOverlay {
  public:
    static constexpr float kFadeSeconds = 0.2f;

    // Builds the page ("SafeTipsPage") under parent, hidden.
    explicit SafeTipsPage(engine::ui::Node& parent);
    ~SafeTipsPage() override;

    void Init() override;
    void Display(bool isShow) override { Display(isShow, 0); }
    void Display(bool isShow, float duration) override;
    // Closes the tips as their button does.
    bool TakeBackKey() override;
    // Closes the page, gives its layer back and asks for the recording permission if still needed.
    void BtnExit();

    engine::ui::Node* Icon = nullptr;

  private:
    void Build(engine::ui::Node& parent);

    engine::ui::NodeRef _root;
    engine::ui::CanvasGroup* _canvas = nullptr;
};

}  // namespace KeltoProject::UiViews::Global::SafeTips
