/*
 * Keeps a button's interactable, pressed and hovered state and turns it into the tint of its
 * image. Setters return early when the value stays the same, so Changed() runs only on a real
 * change.
 */
#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Node.h"

namespace engine::ui {

Button::Button(Node& owner) : Element(owner) {}

void Button::SetInteractable(bool on) {
    if (on == _interactable) return;
    _interactable = on;
    // Otherwise a button switched off mid-press would keep its pressed tint.
    if (!on) SetPressed(false);
    Changed();
}

bool Button::IsInteractable() const {
    if (!_interactable) return false;
    for (const Node* n = &Owner(); n; n = n->Parent()) {
        if (auto* g = n->Get<CanvasGroup>(); g && !g->Interactable()) return false;
    }
    return true;
}

void Button::SetPressed(bool on) {
    if (on == _pressed) return;
    _pressed = on;
    Changed();
}

void Button::SetHovered(bool on, Color canvasTint) {
    if (on == _hovered) return;
    _hovered = on;
    _hoverNow = hoverTint.value_or(canvasTint);
    Changed();
}

Color Button::Tint() const {
    if (_pressed) return pressedTint;
    return _hovered ? _hoverNow : Color::White();
}

}  // namespace engine::ui
