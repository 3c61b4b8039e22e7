#pragma once

#include <functional>

#include "engine/ui/Color.h"
#include "engine/ui/Element.h"

namespace engine::ui {

// A tap target. While the finger is down on it the renderer multiplies its image colour by
// pressedTint; a click (down and up on it without a drag) calls OnClick when interactable.
class Button : public Element {
  public:
    explicit Button(Node& owner);

    std::function<void()> OnClick;
    Color pressedTint = Color{0.85f, 0.85f, 0.85f, 1};

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    bool Pressed() const { return _pressed; }
    // Interactable here and in every canvas group above.
    bool IsInteractable() const;

  private:
    friend class EventSystem;
    void SetPressed(bool on);

    bool _interactable = true;
    bool _pressed = false;
};

}  // namespace engine::ui
