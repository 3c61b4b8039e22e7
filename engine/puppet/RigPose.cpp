/*
 * Turns one set of parameter values into a placement for the nodes of a rig. Resolve clears the
 * state left by the last call, then visits the nodes by index; ResolveNode pulls in a node's
 * parent before combining with it, so the nodes may stand in draw order, with children ahead of
 * their parents.
 */
#include "engine/puppet/RigPose.h"

#include <algorithm>
#include <cmath>

namespace engine::puppet {

// Offsets start at zero and scale at one, so a bind at value 0 changes nothing; a scale bind of
// 0.1 at value 2 gives 1.2.
cairo_matrix_t RigPose::LocalTransform(const Rig::Node& node, const std::vector<float>& values) {
    double tx = 0, ty = 0, r = 0, sx = 1, sy = 1;
    for (const auto& b : node.translate) {
        tx += double(values[size_t(b.parameter)]) * b.x;
        ty += double(values[size_t(b.parameter)]) * b.y;
    }
    for (const auto& b : node.rotate) r += double(values[size_t(b.parameter)]) * b.k;
    for (const auto& b : node.scale) {
        sx += double(values[size_t(b.parameter)]) * b.x;
        sy += double(values[size_t(b.parameter)]) * b.y;
    }
    // Cairo's rotation by a positive angle turns x towards y; with y down that is clockwise.
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, tx + node.pivotX, ty + node.pivotY);
    cairo_matrix_rotate(&m, r * M_PI / 180.0);
    cairo_matrix_scale(&m, sx, sy);
    // Cairo applies the last call to a point first: the pivot moves to the origin, is scaled and
    // turned there, then moves back plus the translation.
    cairo_matrix_translate(&m, -node.pivotX, -node.pivotY);
    return m;
}

bool RigPose::ConditionHolds(const Rig& rig, const Rig::Condition& c,
                             const std::vector<float>& values) {
    const float v = values[size_t(c.parameter)];
    if (c.equals) {
        const bool discrete = rig.parameters[size_t(c.parameter)].discrete;
        // Discrete parameters compare as rounded integers, so 1.6 matches 2.
        if (discrete ? std::lround(v) != std::lround(*c.equals) : v != *c.equals) return false;
    }
    if (c.min && v < *c.min) return false;
    if (c.max && v > *c.max) return false;
    return true;
}

void RigPose::Resolve(const Rig& rig, const std::vector<float>& values) {
    _nodes.assign(rig.nodes.size(), NodeState{});
    _done.assign(rig.nodes.size(), 0);
    for (size_t i = 0; i < rig.nodes.size(); ++i) ResolveNode(rig, values, i);
}

void RigPose::ResolveNode(const Rig& rig, const std::vector<float>& values, size_t index) {
    if (_done[index]) return;
    const Rig::Node& node = rig.nodes[index];
    NodeState& state = _nodes[index];
    const cairo_matrix_t local = LocalTransform(node, values);
    float opacity = node.opacity;
    for (const auto& b : node.opacityBind) opacity += values[size_t(b.parameter)] * b.k;
    // Clamped before the parent's factor: 1.4 under a parent at 0.5 ends as 0.5, not 0.7.
    opacity = std::clamp(opacity, 0.0f, 1.0f);
    bool visible = !node.visible || ConditionHolds(rig, *node.visible, values);
    if (node.parent >= 0) {
        ResolveNode(rig, values, size_t(node.parent));
        const NodeState& parent = _nodes[size_t(node.parent)];
        cairo_matrix_multiply(&state.world, &local, &parent.world);  // local first, then parent
        opacity *= parent.opacity;
        visible = visible && parent.visible;
    } else {
        state.world = local;
    }
    state.opacity = opacity;
    state.visible = visible;
    _done[index] = 1;
}

}  // namespace engine::puppet
