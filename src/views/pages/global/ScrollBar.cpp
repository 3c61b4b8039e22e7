#include "src/views/pages/global/ScrollBar.h"

#include <algorithm>

#include "engine/ui/Node.h"
#include "src/views/pages/global/Look.h"

namespace KeltoProject {

using engine::ui::Color;
using engine::ui::Node;

ScrollBar::ScrollBar(Node& parent, std::string name) {
    // Docked to the parent's right edge, full height; pages move or resize it as they need.
    Node& root = parent.Add(std::move(name))
                     .Anchor({1, 0}, {1, 1})
                     .Pivot({1, 0.5f})
                     .Pos({-8, 0})
                     .Size({12, -48});
    root.Group();
    _root = root.Ref();
    Node& handle = root.Add("Handle").Image(Look::ScrollHandle).Radius(6).Raycast(false);
    _handle = handle.Ref();
    Place();
}

ScrollBar::~ScrollBar() {
    if (Node* root = _root.Get()) root->Destroy();
}

Node& ScrollBar::Root() const {
    return *_root.Get();
}

Node& ScrollBar::Handle() const {
    return *_handle.Get();
}

void ScrollBar::SetValue(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == _value) return;
    _value = value;
    Place();
    if (OnValueChanged) OnValueChanged(_value);
}

void ScrollBar::SetHandleSize(float fraction) {
    _handleSize = std::clamp(fraction, 0.05f, 1.0f);
    Place();
}

void ScrollBar::Place() {
    Node* handle = _handle.Get();
    if (!handle) return;
    // The handle spans [bottom, bottom + size] of the track, in fractions of its height.
    const float bottom = (1 - _handleSize) * _value;
    handle->Anchor({0, bottom}, {1, bottom + _handleSize})
        .Pivot({0.5f, 0.5f})
        .Pos({0, 0})
        .Size({0, 0});
}

}  // namespace KeltoProject
