/*
 * Resizes a node to a width : height ratio by writing its size delta. Each setter applies the
 * result at once, and Apply can be run again when the parent or the node changes size.
 */
#include "engine/ui/AspectRatioFitter.h"

#include <algorithm>

#include "engine/ui/Node.h"

namespace engine::ui {

void AspectRatioFitter::SetMode(Mode mode) {
    _mode = mode;
    Apply();
}

void AspectRatioFitter::SetRatio(float ratio) {
    _ratio = ratio;
    Apply();
}

void AspectRatioFitter::Apply() {
    // Also keeps the divisions by _ratio below away from zero.
    if (_ratio <= 0) return;
    Node& n = Owner();
    const Vec2 size = n.RectSize();
    const Node* parent = n.Parent();
    const Vec2 parentSize = parent ? parent->RectSize() : size;
    // Size delta needed for a wanted width or height under the current anchors.
    auto setWidth = [&](float w) {
        // Stretched anchors already give part of the size: with a 1000 wide parent and anchors 0
        // to 1, a wanted width of 300 needs a delta of -700.
        const float anchored = parentSize.x * (n.AnchorMax().x - n.AnchorMin().x);
        n.SetSizeDelta({w - anchored, n.SizeDelta().y});
    };
    auto setHeight = [&](float h) {
        const float anchored = parentSize.y * (n.AnchorMax().y - n.AnchorMin().y);
        n.SetSizeDelta({n.SizeDelta().x, h - anchored});
    };
    switch (_mode) {
        case Mode::None:
            return;
        case Mode::WidthControlsHeight:
            setHeight(size.x / _ratio);
            return;
        case Mode::HeightControlsWidth:
            setWidth(size.y * _ratio);
            return;
        case Mode::FitInParent:
        case Mode::EnvelopeParent: {
            const bool parentWider = parentSize.x / std::max(parentSize.y, 1e-6f) > _ratio;
            // For a 200 x 100 parent and ratio 1, fitting follows the height (100 x 100) and
            // enveloping the width (200 x 200).
            const bool byHeight = (_mode == Mode::FitInParent) == parentWider;
            const Vec2 want = byHeight ? Vec2{parentSize.y * _ratio, parentSize.y}
                                       : Vec2{parentSize.x, parentSize.x / _ratio};
            n.Anchor({0, 0}, {1, 1}).Pos({0, 0}).Size(want - parentSize);
            return;
        }
    }
}

}  // namespace engine::ui
