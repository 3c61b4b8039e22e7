/*
 * Stores a group's settings and reports changes to its node.
 */
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

void CanvasGroup::SetAlpha(float alpha) {
    if (alpha == _alpha) return;
    _alpha = alpha;
    Changed();
}

void CanvasGroup::SetInteractable(bool on) {
    if (on == _interactable) return;
    _interactable = on;
    Changed();
}

void CanvasGroup::SetBlocksRaycasts(bool on) {
    // No Changed() here: this setting affects hit tests.
    _blocksRaycasts = on;
}

}  // namespace engine::ui
