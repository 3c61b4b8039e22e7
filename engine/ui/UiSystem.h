#pragma once

#include <memory>

#include "engine/base/Component.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

// The scene component that owns the app's canvas and moves it each frame (LateUpdate: scroll
// lists, then layout), after the components' Update and routines. One instance.
class UiSystem : public Component {
  public:
    explicit UiSystem(float canvasHeight = 2340);
    ~UiSystem() override;

    static UiSystem* GetInstance() { return _instance; }
    Canvas& GetCanvas() { return *_canvas; }

    void LateUpdate() override;

  private:
    static inline UiSystem* _instance = nullptr;
    std::unique_ptr<Canvas> _canvas;
};

}  // namespace engine::ui
