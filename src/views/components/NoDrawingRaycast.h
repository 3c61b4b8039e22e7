#pragma once

#include <string>

namespace engine::ui {
class Node;
}

namespace KeltoProject::UiComponent {

// An invisible touch catcher: its node draws nothing and still receives the touches over its
// rectangle (a tap area larger than what it covers, a switch's click area).
class NoDrawingRaycast {
  public:
    NoDrawingRaycast() = delete;

    // Makes node such a catcher: a raycast target with nothing to draw.
    static engine::ui::Node& Apply(engine::ui::Node& node);
    // A new catcher stretched over parent.
    static engine::ui::Node& Add(engine::ui::Node& parent, std::string name);
};

}  // namespace KeltoProject::UiComponent
