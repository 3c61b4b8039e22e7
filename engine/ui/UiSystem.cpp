/*
 * Builds the canvas during construction, so LateUpdate can step it by delta time unchecked.
 */
#include "engine/ui/UiSystem.h"

#include "engine/base/Time.h"

namespace engine::ui {

UiSystem::UiSystem(float canvasHeight) : _canvas(std::make_unique<Canvas>(canvasHeight)) {}

void UiSystem::LateUpdate() {
    _canvas->Update(Time::DeltaTime());
}

}  // namespace engine::ui
