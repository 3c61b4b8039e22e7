#include "src/character/LookTarget.h"

#include "engine/ui/Node.h"

namespace KeltoProject::Controllers::Character {

std::array<float, 3> LookTarget::GetPosition() const {
    if (!pointerHeld || !CharacterCamera) return {0, 0, 0};
    const engine::ui::Rect view = CharacterCamera->WorldRect();
    if (view.width <= 0 || view.height <= 0) return {0, 0, 0};
    // Viewport: 0..1 across her view, y up as a camera counts it.
    const float vx = (pointerPosition.x - view.x) / view.width;
    const float vy = 1 - (pointerPosition.y - view.y) / view.height;
    // She looks a little below the finger, at what it holds rather than at the fingertip.
    return {vx * 2 - 1, vy * 2 - 1 - 0.3f, -1};
}

}  // namespace KeltoProject::Controllers::Character
