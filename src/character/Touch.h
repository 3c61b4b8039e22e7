#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Geometry.h"

namespace KeltoProject::Controllers::Character {

// Development aid: logs what a press on her hits.
class Touch {
  public:
    // The same hit test as a tap's.
    std::function<std::vector<std::string>(engine::ui::Vec2)> HitTest;

    // Called in the frame the pointer went down; returns the line it logged.
    std::string OnPress(engine::ui::Vec2 canvasPoint) const;
};

}  // namespace KeltoProject::Controllers::Character
