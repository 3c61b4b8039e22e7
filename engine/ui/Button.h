#pragma once

#include <functional>
#include <optional>

#include "engine/ui/Color.h"
#include "engine/ui/Element.h"

namespace engine::ui {

// A tap target. While the finger is down on it the renderer multiplies its image colour by
// pressedTint, while a resting mouse is over it by hoverTint (or the canvas's
// EventSystem::hoverTint); a click (down and up on it without a drag) calls OnClick when
// interactable.
class Button : public Element {
  public:
    explicit Button(Node& owner);

    std::function<void()> OnClick;
    Color pressedTint = Color{0.85f, 0.85f, 0.85f, 1};
    std::optional<Color> hoverTint;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    bool Pressed() const { return _pressed; }
    bool Hovered() const { return _hovered; }
    // What the image colour is multiplied by now.
    Color Tint() const;
    // Interactable here and in every canvas group above.
    bool IsInteractable() const;

  private:
    friend class EventSystem;
    void SetPressed(bool on);
    // `canvasTint` applies unless the button has a hoverTint of its own.
    void SetHovered(bool on, Color canvasTint);

    bool _interactable = true;
    bool _pressed = false;
    bool _hovered = false;
    Color _hoverNow = Color::White();
};

}  // namespace engine::ui
