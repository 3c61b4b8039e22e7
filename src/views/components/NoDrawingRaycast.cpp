/*
 * Makes touch areas by taking the Image off a node and switching its raycast on, either for a
 * given node or for a new child stretched over its parent.
 */
#include "src/views/components/NoDrawingRaycast.h"

#include "engine/ui/Image.h"
#include "engine/ui/Node.h"

namespace KeltoProject::UiComponent {

engine::ui::Node& NoDrawingRaycast::Apply(engine::ui::Node& node) {
    node.Remove<engine::ui::Image>();
    return node.Raycast(true);
}

engine::ui::Node& NoDrawingRaycast::Add(engine::ui::Node& parent, std::string name) {
    return Apply(parent.Add(std::move(name)).Stretch());
}

}  // namespace KeltoProject::UiComponent
