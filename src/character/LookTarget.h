#pragma once

#include <array>

#include "engine/ui/Geometry.h"

namespace engine::ui {
class Node;
}

namespace KeltoProject::Controllers::Character {

// Where her head and eyes turn: the finger while it is held, straight ahead otherwise.
class LookTarget {
  public:
    // The character's node stands in for the camera that draws her.
    engine::ui::Node* CharacterCamera = nullptr;
    // Set by the controller each frame from the canvas's pointer.
    bool pointerHeld = false;
    engine::ui::Vec2 pointerPosition;

    // x, y in -1..1 across her node (+y up), 0.3 lower than the finger; z -1. Zero when not held.
    std::array<float, 3> GetPosition() const;
    bool IsActive() const { return true; }
};

}  // namespace KeltoProject::Controllers::Character
