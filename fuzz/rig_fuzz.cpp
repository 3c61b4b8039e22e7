// A character's rig.json. Reading ends in a rig or one std::runtime_error; every index a rig
// holds points into it, the parent chains end, and posing it at rest and at odd values neither
// crashes nor hangs.
#include <stdexcept>
#include <vector>

#include "engine/puppet/Rig.h"
#include "engine/puppet/RigPose.h"
#include "fuzz/FuzzCheck.h"

namespace {

using engine::puppet::Rig;
using engine::puppet::RigPose;
using KeltoProject::Fuzz::Expect;

// With size 3, indices 0 to 2 pass; -1 passes only when optional, as the mark for no link, and -2
// never does.
bool InRange(int index, size_t size, bool optional) {
    return (optional && index == -1) || (index >= 0 && static_cast<size_t>(index) < size);
}

// The auto parameter lets one check serve every bind list of a node, whatever its element type; an
// empty list passes.
void ExpectParameters(const Rig& rig, const auto& binds) {
    for (const auto& b : binds) {
        Expect(InRange(b.parameter, rig.parameters.size(), false), "a bind names a parameter");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Rig rig;
    try {
        rig = Rig::Parse(KeltoProject::Fuzz::TextOf(data, size), "fuzz");
    } catch (const std::runtime_error&) {
        return 0;
    }
    Expect(rig.width > 0 && rig.height > 0, "a rig has a size");
    const size_t nodes = rig.nodes.size();
    for (size_t i = 0; i < nodes; ++i) {
        const auto& node = rig.nodes[i];
        Expect(InRange(node.parent, nodes, true), "a parent is a node");
        Expect(InRange(node.clip, nodes, true), "a clip is a node");
        ExpectParameters(rig, node.translate);
        ExpectParameters(rig, node.scale);
        ExpectParameters(rig, node.rotate);
        ExpectParameters(rig, node.opacityBind);
        if (node.visible) {
            Expect(InRange(node.visible->parameter, rig.parameters.size(), false),
                   "a condition names a parameter");
        }
        // Without a loop a node has at most nodes - 1 ancestors, so the count bounds the walk. Two
        // nodes that are each other's parent reach depth 3 against a limit of 2, which fails the
        // check instead of hanging.
        size_t depth = 0;
        for (int up = node.parent; up >= 0; up = rig.nodes[static_cast<size_t>(up)].parent) {
            Expect(++depth <= nodes, "a parent chain ends");
        }
        // Equality with i also requires unique ids: of two nodes sharing one, at least one lookup
        // gives the wrong index.
        Expect(rig.NodeIndex(node.id) == static_cast<int>(i), "a node is found by its id");
    }
    for (const auto& area : rig.hitAreas) {
        Expect(InRange(area.node, nodes, false), "a hit area is on a node");
    }
    for (size_t i = 0; i < rig.parameters.size(); ++i) {
        // Looser than the node check: any valid index will do, so parameters sharing a name pass.
        Expect(rig.ParameterIndex(rig.parameters[i].name) >= 0, "a parameter is found by name");
    }
    RigPose pose;
    auto values = rig.RestValues();
    Expect(values.size() == rig.parameters.size(), "a rest value a parameter");
    pose.Resolve(rig, values);
    Expect(pose.Nodes().size() == nodes, "a pose a node");
    // A rest value of 1 becomes 999997, and 0 becomes 1000000.
    for (auto& v : values) v = v * -3 + 1e6f;
    // Reusing the pose also covers state left by the first call; returning at all is the check
    // here.
    pose.Resolve(rig, values);
    return 0;
}
