#pragma once

#include "engine/ui/Element.h"
#include "engine/ui/Geometry.h"

namespace engine::ui {

// Places the active children in a grid of equal cells, left to right, top to bottom, from the
// node's top-left corner inside the padding. Children get anchors and pivot at the top-left and
// size delta = cell size. Applied by the canvas's layout pass and by Apply().
class GridLayout : public Element {
  public:
    enum class Alignment { UpperLeft, UpperCenter, MiddleCenter };

    using Element::Element;

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    int columns = 0;  // 0: as many as fit the width
    Alignment alignment = Alignment::UpperLeft;

    void Apply();
    int ColumnCount() const;
    // The height the grid needs for n children.
    float RequiredHeight(int childCount) const;
};

}  // namespace engine::ui
