/*
 * Parses rigs from inline JSON and resolves them into poses. The first half feeds Rig::Parse one
 * fault at a time and checks the message, then checks how declared parameters merge with the
 * built-in ones. The second half sets parameter values by name, has RigPose::Resolve turn them
 * into a world matrix, an opacity and a visibility for each node, and checks these against figures
 * worked out by hand. Nodes are often addressed by index, so their order in the JSON matters.
 */
#include "engine/puppet/Rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/puppet/RigPose.h"

namespace engine::puppet {
namespace {

// Gives an empty string when parsing succeeds. That fails both checks on the message, so a fault
// that goes unnoticed cannot pass.
std::string ErrorOf(const std::string& json) {
    try {
        Rig::Parse(json, "rig.json");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// `extra` lands in front of "nodes", so a non-empty one must end with its own comma.
std::string WithNodes(const std::string& nodes, const std::string& extra = "") {
    return R"({"svg": "a.svg", "size": [100, 200], )" + extra + R"("nodes": [)" + nodes + "]}";
}

// A follower of HairSway with every key right but the ones `changed` gives again.
std::string Follower(const std::string& changed) {
    // The changed keys come last and have to win over the same keys given earlier: "frequency": 0
    // replaces the 3. "node" has no default here, so each caller names one. A key can be
    // overridden this way but not removed, which is why the case without a limit spells out its
    // whole follower.
    return R"("followers": [{"output": "HairSway", "point": [1, 2], "frequency": 3, )"
           R"("damping": 1, "gain": [0, 1], "limit": 5, )" +
           changed + "}], ";
}

TEST(Rig, ParseErrorsNameTheFileAndTheFault) {
    struct Case {
        const char* what;
        std::string json;
        const char* expected;
    };
    // Each input has a single fault, and `expected` is only a piece of the message, so the wording
    // around it may change. Nodes without an id are reported by position counted from 1: the
    // second one is "node 2".
    const Case cases[] = {
        {"bad JSON", "{\"svg\": ", "not valid JSON"},
        {"no svg", R"({"size": [1, 1], "nodes": []})", "\"svg\""},
        {"no size", R"({"svg": "a.svg", "nodes": []})", "\"size\""},
        {"missing id", WithNodes(R"({"id": "A"}, {"draw": false})"), "node 2 has no \"id\""},
        {"duplicate id", WithNodes(R"({"id": "A"}, {"id": "A"})"), "\"A\" appears twice"},
        {"unknown param in bind", WithNodes(R"({"id": "A", "bind": {"rotate": [["Wiggle", 1]]}})"),
         "node \"A\" bind \"rotate\" uses unknown parameter \"Wiggle\""},
        {"unknown bind kind", WithNodes(R"({"id": "A", "bind": {"spin": []}})"),
         "unknown kind \"spin\""},
        {"translate wants a pair",
         WithNodes(R"({"id": "A", "bind": {"translate": [["BodyX", 3]]}})"), "must be [x, y]"},
        {"unknown parent", WithNodes(R"({"id": "A", "parent": "Nobody"})"),
         "unknown parent \"Nobody\""},
        {"parent cycle", WithNodes(R"({"id": "A", "parent": "B"}, {"id": "B", "parent": "A"})"),
         "its own ancestor"},
        {"clip by a bone",
         WithNodes(R"({"id": "Bone", "draw": false}, {"id": "A", "clip": "Bone"})"),
         "not a drawn node"},
        {"visible without bound", WithNodes(R"({"id": "A", "visible": {"param": "HeadX"}})"),
         "needs equals, min or max"},
        {"typo in a node key", WithNodes(R"({"id": "A", "pivots": [1, 2]})"),
         "unknown key \"pivots\""},
        {"hit area of unknown node",
         WithNodes(R"({"id": "A"})",
                   R"("hitAreas": [{"name": "Head", "node": "B", "ellipse": [1, 2, 3, 4]}], )"),
         "unknown node \"B\""},
        {"follower of an unknown parameter",
         WithNodes(R"({"id": "A"})", R"("followers": [{"output": "Wiggle", "node": "A"}], )"),
         "a follower uses unknown parameter \"Wiggle\""},
        {"follower of an unknown node", WithNodes(R"({"id": "A"})", Follower(R"("node": "B")")),
         "follower \"HairSway\" names no known node"},
        {"follower without a spring",
         WithNodes(R"({"id": "A"})", Follower(R"("node": "A", "frequency": 0)")),
         "positive frequency"},
        {"follower without a limit",
         WithNodes(R"({"id": "A"})", R"("followers": [{"output": "HairSway", "node": "A", )"
                                     R"("point": [1, 2], "frequency": 3, "damping": 1, )"
                                     R"("gain": [0, 1]}], )"),
         "needs \"limit\""},
        {"typo in a follower", WithNodes(R"({"id": "A"})", Follower(R"("node": "A", "gains": 1)")),
         "unknown key \"gains\""},
        {"hit area without radii",
         WithNodes(R"({"id": "A"})",
                   R"("hitAreas": [{"name": "Head", "node": "A", "ellipse": [1, 2, 0, 4]}], )"),
         "radii must be positive"},
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf(c.json);
        EXPECT_EQ(error.rfind("rig.json: ", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
}

TEST(Rig, DeclaredParametersJoinTheRuntimesOwn) {
    const Rig rig = Rig::Parse(WithNodes(R"({"id": "Arm", "bind": {"rotate": [["ArmAngle", 1]]}})",
                                         R"("parameters": {"ArmAngle": {"rest": 5},
                                            "Pose": {"discrete": true}, "BodyY": {"rest": -2}}, )"),
                               "rig.json");
    // Stops the test if the name is missing: the index is cast to size_t below, and -1 would
    // become a huge subscript.
    ASSERT_GE(rig.ParameterIndex("ArmAngle"), 0);
    EXPECT_EQ(rig.parameters[size_t(rig.ParameterIndex("ArmAngle"))].rest, 5);
    EXPECT_TRUE(rig.parameters[size_t(rig.ParameterIndex("Pose"))].discrete);
    // Not declared in this JSON, so the flag comes from the built-in parameter.
    EXPECT_TRUE(rig.parameters[size_t(rig.ParameterIndex("MouthShape"))].discrete);
    EXPECT_EQ(rig.parameters[size_t(rig.ParameterIndex("BodyY"))].rest, -2);  // overrides
    EXPECT_EQ(rig.ParameterIndex("Nope"), -1);
    EXPECT_EQ(rig.nodes[0].svgId, "Arm");  // a drawn node draws the element of its id
}

// One bone and a child with pivots, binds and visibility, to check the composition.
class RigPoseTest : public ::testing::Test {
  protected:
    // The tests rely on this order: Root is node 0, Arm 1, Hand 2, Lid 3. Bound scale and opacity
    // start from 1 and add value times factor, so HeadX = 1 doubles Arm's width and EyeClose =
    // 0.25 halves its opacity. Lid has no parent, so Root's 0.8 does not reach it.
    Rig rig = Rig::Parse(WithNodes(R"(
        {"id": "Root", "draw": false, "pivot": [50, 200], "opacity": 0.8,
         "bind": {"translate": [["BodyX", [1, 0]]], "rotate": [["BodyAngle", 1]]}},
        {"id": "Arm", "parent": "Root", "pivot": [10, 20],
         "bind": {"rotate": [["HeadAngle", 1]], "scale": [["HeadX", [1, 0]]],
                  "opacity": [["EyeClose", -2]]}},
        {"id": "Hand", "parent": "Arm", "svgId": "HandOpen",
         "visible": {"param": "MouthShape", "equals": 2}},
        {"id": "Lid", "visible": {"param": "EyeClose", "min": 0.25, "max": 0.75}}
    )"),
                         "rig.json");
    // Must stay declared after rig: members are initialised in order, and this one reads the rig.
    std::vector<float> values = rig.RestValues();
    // The name has to exist in the rig, as an index of -1 is not caught here.
    float& Value(const char* name) { return values[size_t(rig.ParameterIndex(name))]; }

    // Resolves a fresh pose from the current values, then maps the point through the node's world
    // matrix. x and y are copies, overwritten in place and returned.
    std::pair<double, double> World(const char* node, double x, double y) {
        RigPose pose;
        pose.Resolve(rig, values);
        cairo_matrix_transform_point(&pose.Node(size_t(rig.NodeIndex(node))).world, &x, &y);
        return {x, y};
    }
};

TEST_F(RigPoseTest, RotationTurnsClockwiseOnScreenAboutThePivot) {
    Value("HeadAngle") = 90;
    // (20, 20) is 10 right of the pivot (10, 20); clockwise with y down: 10 below it.
    const auto [x, y] = World("Arm", 20, 20);
    EXPECT_NEAR(x, 10, 1e-9);
    EXPECT_NEAR(y, 30, 1e-9);
    // The pivot itself stays.
    const auto [px, py] = World("Arm", 10, 20);
    EXPECT_NEAR(px, 10, 1e-9);
    EXPECT_NEAR(py, 20, 1e-9);
}

// Pins the order within a node: rotation first, then translation. Moving by 7 before the half turn
// would take (27, 20) to (73, 380) instead of (87, 380). Hand has no binds of its own, so it must
// land exactly where Arm does.
TEST_F(RigPoseTest, ChildTransformsComposeUnderTheParents) {
    Value("BodyX") = 7;        // the root moves right ...
    Value("HeadX") = 1;        // ... the arm doubles its width about x = 10 ...
    Value("BodyAngle") = 180;  // ... and the root turns half round its pivot (50, 200)
    // Arm: (15, 20) -> scale about (10, 20) -> (20, 20); root: 180° about (50, 200) -> (80, 380),
    // then translate by 7 -> (87, 380). The child Hand sees the same.
    for (const char* node : {"Arm", "Hand"}) {
        const auto [x, y] = World(node, 15, 20);
        EXPECT_NEAR(x, 87, 1e-9) << node;
        EXPECT_NEAR(y, 380, 1e-9) << node;
    }
}

TEST_F(RigPoseTest, OpacityClampsAndMultipliesDownTheChain) {
    RigPose pose;
    Value("EyeClose") = 0.25f;  // arm: 1 - 0.5 = 0.5, under the root's 0.8
    pose.Resolve(rig, values);
    EXPECT_FLOAT_EQ(pose.Node(1).opacity, 0.4f);
    // Hand sets no opacity and takes Arm's 0.4 unchanged.
    EXPECT_FLOAT_EQ(pose.Node(2).opacity, 0.4f);
    Value("EyeClose") = 1;  // 1 - 2 clamps at 0
    pose.Resolve(rig, values);
    // Clamped before it is passed on; unclamped it would be -1 * 0.8 = -0.8.
    EXPECT_FLOAT_EQ(pose.Node(1).opacity, 0);
}

TEST_F(RigPoseTest, VisibilityConditions) {
    struct Case {
        float mouth, eyeClose;
        bool hand, lid;
    };
    // The mouth values test rounding on either side of 1.5: 1.6 counts as 2 and shows the hand,
    // 1.4 counts as 1 and hides it. For the lid, 0.25 and 0.75 are exact in binary, so the
    // inclusive bounds are hit precisely.
    const Case cases[] = {
        {2, 0, true, false},
        {1.6f, 0.25f, true, true},  // discrete: compared rounded
        {1.4f, 0.75f, false, true},
        {3, 0.76f, false, false},  // min/max inclusive
    };
    for (const auto& c : cases) {
        Value("MouthShape") = c.mouth;
        Value("EyeClose") = c.eyeClose;
        RigPose pose;
        pose.Resolve(rig, values);
        EXPECT_EQ(pose.Node(2).visible, c.hand) << c.mouth;
        EXPECT_EQ(pose.Node(3).visible, c.lid) << c.eyeClose;
    }
}

// Hand has no condition of its own, so only its parent can hide it.
TEST(Rig, AHiddenNodeHidesItsChildren) {
    const Rig rig = Rig::Parse(WithNodes(R"(
        {"id": "Arm", "visible": {"param": "HeadX", "max": 0}},
        {"id": "Hand", "parent": "Arm"})"),
                               "rig.json");
    std::vector<float> values = rig.RestValues();
    RigPose pose;
    pose.Resolve(rig, values);
    EXPECT_TRUE(pose.Node(1).visible);
    values[size_t(rig.ParameterIndex("HeadX"))] = 0.5f;
    // Resolving again into the same pose must replace the earlier result, here turning a visible
    // child hidden.
    pose.Resolve(rig, values);
    EXPECT_FALSE(pose.Node(1).visible);
}

}  // namespace
}  // namespace engine::puppet
