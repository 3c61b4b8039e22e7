/*
 * Converts an event's canvas position to a node's local frame.
 */
#include "engine/ui/PointerEvent.h"

#include "engine/ui/Node.h"

namespace engine::ui {

Vec2 PointerEvent::LocalPosition(const Node& node) const {
    return node.CanvasToLocal(position);
}

}  // namespace engine::ui
