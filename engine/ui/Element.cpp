/*
 * Passes an element's change notice on to its owning node.
 */
#include "engine/ui/Element.h"

#include "engine/ui/Node.h"

namespace engine::ui {

void Element::Changed() const {
    _owner->MarkChanged();
}

}  // namespace engine::ui
