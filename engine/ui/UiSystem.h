#pragma once

#include <memory>

#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

// The scene component that owns the app's canvas and moves it each frame (LateUpdate: scroll
// lists, then layout), after the components' Update and routines. One instance.
class UiSystem : public Component, public SingleInstance<UiSystem> {
  public:
    explicit UiSystem(float canvasHeight = 2340);

    Canvas& GetCanvas() { return *_canvas; }

    void LateUpdate() override;

  private:
    std::unique_ptr<Canvas> _canvas;
};

}  // namespace engine::ui
