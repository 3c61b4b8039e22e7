#pragma once

#include <cairo.h>

#include <vector>

#include "engine/puppet/Rig.h"

namespace engine::puppet {

// Where every node of a rig stands for one set of parameter values: world transforms (node's
// SVG units -> model units), opacity and visibility, each already combined down the parent chain.
class RigPose {
  public:
    struct NodeState {
        cairo_matrix_t world{1, 0, 0, 1, 0, 0};
        float opacity = 1;
        bool visible = true;
    };

    void Resolve(const Rig& rig, const std::vector<float>& values);

    const std::vector<NodeState>& Nodes() const { return _nodes; }
    const NodeState& Node(size_t index) const { return _nodes[index]; }

    // The node's local transform in its parent's space for the given values:
    // T(t) . T(pivot) . R(r, clockwise on screen) . S(s) . T(-pivot).
    static cairo_matrix_t LocalTransform(const Rig::Node& node, const std::vector<float>& values);
    static bool ConditionHolds(const Rig& rig, const Rig::Condition& c,
                               const std::vector<float>& values);

  private:
    void ResolveNode(const Rig& rig, const std::vector<float>& values, size_t index);

    std::vector<NodeState> _nodes;
    std::vector<char> _done;
};

}  // namespace engine::puppet
