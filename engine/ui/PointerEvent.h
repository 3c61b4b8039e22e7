#pragma once

#include "engine/ui/Geometry.h"

namespace engine::ui {

class Node;

// A scroll by key rather than by wheel: each list takes a line, a page or the ends in its own
// units (a line of a snapping wheel is one item). Down and PageDown go towards the list's end.
enum class ScrollStep { None, Up, Down, PageUp, PageDown, Start, End };

// One pointer event. Positions are canvas coordinates: x right, y DOWN from the canvas's top-left
// corner ("the finger went lower" = y grew). At beginDrag, `position` is where the finger passed
// the drag threshold and `pressPosition` where it went down.
struct PointerEvent {
    Vec2 position;            // where the pointer is now
    Vec2 pressPosition;       // where it went down
    Vec2 delta;               // movement since the previous pointer event
    double pressTime = 0;     // engine time of the press
    Node* hit = nullptr;      // topmost raycast target under the pointer now (may be null)
    Node* pressed = nullptr;  // the node that received the press
    Node* dragged = nullptr;  // the node receiving the drag, if any
    bool dragging = false;    // the drag threshold was passed
    bool used = false;        // a handler may set this; informative only
    Vec2 scroll;              // wheel events: canvas units to move the content by; y > 0
                              // moves it up (towards the list's end), as a finger pushing up
    ScrollStep step = ScrollStep::None;  // scroll keys: the step instead of `scroll`

    // The position in a node's local frame (origin at its pivot, y up).
    Vec2 LocalPosition(const Node& node) const;
};

}  // namespace engine::ui
