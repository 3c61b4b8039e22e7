// Her arms bend at the shoulder, the elbow and the wrist. Drawn alone, each arm must stay one
// closed shape at every angle her gestures use: no gap opens at a joint (where the back hair
// or the background would show through) and the sleeve keeps covering the shoulder.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Resources.h"
#include "engine/puppet/PartSurfaces.h"
#include "engine/puppet/Rig.h"
#include "engine/puppet/RigPose.h"
#include "engine/render/Handles.h"

namespace engine::puppet {
namespace {

constexpr double kScale = 0.5;    // pixels a model unit
constexpr double kMargin = 400;   // model units round her, so a raised arm stays on the canvas

struct Joint {
    const char* bone;  // the node turning about the joint
    double radius;     // model units around the pivot that must stay covered
};

struct Side {
    std::string name;  // "R" or "L"
    std::vector<Joint> joints;
};

std::filesystem::path ModelDir() {
    return Resources::Root() / "character";
}

// The shipped rig with only one arm's parts left to draw.
Rig ArmOnly(const Rig& shipped, const std::string& side) {
    Rig rig = shipped;
    const std::set<std::string> parts{"UpperArm" + side, "Forearm" + side, "Hand" + side};
    for (auto& node : rig.nodes) {
        if (parts.count(node.id)) continue;
        node.draw = false;
        node.svgId.clear();
    }
    return rig;
}

// Where a bone's pivot sits in the model for this pose: its parent carries it along.
std::pair<double, double> PivotAt(const Rig& rig, const RigPose& pose, const char* bone) {
    const int index = rig.NodeIndex(bone);
    const Rig::Node& node = rig.nodes[size_t(index)];
    double x = node.pivotX, y = node.pivotY;
    if (node.parent >= 0) cairo_matrix_transform_point(&pose.Node(size_t(node.parent)).world, &x, &y);
    return {x, y};
}

uint8_t AlphaAt(cairo_surface_t* surface, double x, double y) {
    const int px = int(std::lround((x + kMargin) * kScale));
    const int py = int(std::lround((y + kMargin) * kScale));
    if (px < 0 || py < 0 || px >= cairo_image_surface_get_width(surface) ||
        py >= cairo_image_surface_get_height(surface)) {
        return 0;
    }
    const auto* row = cairo_image_surface_get_data(surface) +
                      size_t(py) * size_t(cairo_image_surface_get_stride(surface));
    return uint8_t(reinterpret_cast<const uint32_t*>(row)[px] >> 24);
}

TEST(ModelArms, EachArmStaysOneShapeAtEveryAngleItsGesturesUse) {
    if (!std::filesystem::exists(ModelDir() / "rig.json")) GTEST_SKIP() << "no model";
    const Rig shipped = Rig::Load(ModelDir() / "rig.json");
    // Model units each joint's round end keeps covered: inside the sleeve's cap at the
    // shoulder, inside the elbow's and the wrist's caps.
    const std::vector<Joint> joints{{"Shoulder", 38}, {"Elbow", 16}, {"Wrist", 9}};
    for (const std::string side : {"R", "L"}) {
        const Rig rig = ArmOnly(shipped, side);
        PartSurfaces parts(ModelDir() / rig.svg, rig);
        const int shoulder = rig.ParameterIndex("Arm" + side + "Shoulder");
        const int elbow = rig.ParameterIndex("Arm" + side + "Elbow");
        const int wrist = rig.ParameterIndex("Arm" + side + "Wrist");
        ASSERT_GE(shoulder, 0);
        ASSERT_GE(elbow, 0);
        ASSERT_GE(wrist, 0);
        for (float s = -30; s <= 150; s += 20) {
            // Negative elbows fold the forearm across her front (her hand at her chest).
            for (float e = -156; e <= 130; e += 26) {
                for (float w : {-30.0f, 0.0f, 30.0f}) {
                    std::vector<float> values = rig.RestValues();
                    values[size_t(shoulder)] = s;
                    values[size_t(elbow)] = e;
                    values[size_t(wrist)] = w;
                    RigPose pose;
                    pose.Resolve(rig, values);
                    SurfacePtr surface(cairo_image_surface_create(
                        CAIRO_FORMAT_ARGB32, int((rig.width + 2 * kMargin) * kScale),
                        int((rig.height + 2 * kMargin) * kScale)));
                    ContextPtr cr(cairo_create(surface.get()));
                    cairo_scale(cr.get(), kScale, kScale);
                    cairo_translate(cr.get(), kMargin, kMargin);
                    parts.Draw(cr.get(), rig, pose, 1);
                    cairo_surface_flush(surface.get());

                    const std::string at = side + " shoulder " + std::to_string(int(s)) +
                                           " elbow " + std::to_string(int(e)) + " wrist " +
                                           std::to_string(int(w));
                    std::vector<std::pair<double, double>> centres;
                    for (const Joint& joint : joints) {
                        const std::string bone = joint.bone + side;
                        const auto [cx, cy] = PivotAt(rig, pose, bone.c_str());
                        centres.emplace_back(cx, cy);
                        for (int step = 0; step < 16; ++step) {
                            const double a = step * M_PI / 8;
                            const double x = cx + joint.radius * std::cos(a);
                            const double y = cy + joint.radius * std::sin(a);
                            EXPECT_EQ(AlphaAt(surface.get(), x, y), 255)
                                << at << ": a gap round the " << joint.bone << " at " << x
                                << "," << y;
                        }
                    }
                    // Along the bones from the shoulder to the wrist, nothing shows through.
                    for (size_t k = 0; k + 1 < centres.size(); ++k) {
                        for (double t = 0; t <= 1.0; t += 0.05) {
                            const double x = centres[k].first * (1 - t) + centres[k + 1].first * t;
                            const double y =
                                centres[k].second * (1 - t) + centres[k + 1].second * t;
                            EXPECT_EQ(AlphaAt(surface.get(), x, y), 255)
                                << at << ": a gap along the arm at " << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace engine::puppet
