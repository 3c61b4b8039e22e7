// Every motion file of the shipped model, played frame by frame at 60 Hz: between two frames no
// drawn part moves, turns or grows by more than a small step, and no arm swaps one drawing for
// another. A bigger step is a pop on screen however quick the move is meant to be.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Resources.h"
#include "engine/puppet/Character.h"

namespace engine::puppet {
namespace {

constexpr float kFrame = 1.0f / 60;
// Per frame, in model units (she is 2200 tall) and degrees. A pop is a whole gesture in one
// frame (a hand from her skirt to above her head is some 700 units, 150 degrees); her quickest
// moves, an arm raised in a quarter of a second and the eyes' snap of surprise, stay within these.
constexpr double kMaxMove = 80;
constexpr double kMaxTurn = 12;
constexpr double kMaxGrow = 0.15;  // relative

std::filesystem::path ModelDir() {
    return Resources::Root() / "character";
}

// Where a drawn part stands after the rig: its ink box's centre, its turn and its scale.
struct PartPose {
    bool visible = false;
    double x = 0, y = 0, angle = 0, scaleX = 1, scaleY = 1;
};

std::vector<PartPose> PartPoses(Character& c) {
    const Rig& rig = c.GetRig();
    std::vector<PartPose> poses(rig.nodes.size());
    for (size_t i = 0; i < rig.nodes.size(); ++i) {
        const auto& ink = c.Surfaces().Ink(i);
        if (!rig.nodes[i].draw || ink.Empty()) continue;
        const auto& state = c.Pose().Node(i);
        const cairo_matrix_t& m = state.world;
        PartPose& p = poses[i];
        p.visible = state.visible && state.opacity > 0;
        p.x = ink.x + ink.width / 2, p.y = ink.y + ink.height / 2;
        cairo_matrix_transform_point(&m, &p.x, &p.y);
        p.angle = std::atan2(m.yx, m.xx) * 180 / M_PI;
        p.scaleX = std::hypot(m.xx, m.yx);
        p.scaleY = std::hypot(m.xy, m.yy);
    }
    return poses;
}

bool IsArm(const std::string& id) {
    std::string lower = id;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return char(std::tolower(ch)); });
    return lower.find("arm") != std::string::npos;
}

// The worst step of one kind over a motion, and where it happened.
struct Worst {
    double step = 0;
    std::string where;
    void Take(double value, const std::string& node, double time) {
        if (value <= step) return;
        step = value;
        std::ostringstream text;
        text << node << " at " << time << " s";
        where = text.str();
    }
};

struct MotionSteps {
    Worst move, turn, grow;
    std::vector<std::string> armSwaps;
};

MotionSteps PlayAndMeasure(const std::string& motion) {
    auto c = Character::Load(ModelDir());
    for (int i = 0; i < 30; ++i) c->Update(kFrame);  // springs settled, as she stands
    c->GetAnimator().SetTrigger(motion);
    const Rig& rig = c->GetRig();
    const float duration = c->GetAnimator().FindMotion(motion)->duration;
    MotionSteps steps;
    auto before = PartPoses(*c);
    const int frames = int(std::ceil((duration + 0.5f) / kFrame));
    for (int f = 1; f <= frames; ++f) {
        c->Update(kFrame);
        const auto now = PartPoses(*c);
        const double t = f * kFrame;
        for (size_t i = 0; i < now.size(); ++i) {
            const std::string& id = rig.nodes[i].id;
            const PartPose &a = before[i], &b = now[i];
            if (IsArm(id) && a.visible != b.visible) {
                steps.armSwaps.push_back(id + (b.visible ? " appears" : " vanishes") + " at " +
                                         std::to_string(t) + " s");
            }
            if (!a.visible || !b.visible) continue;
            const double turn = std::abs(std::remainder(b.angle - a.angle, 360.0));
            steps.move.Take(std::hypot(b.x - a.x, b.y - a.y), id, t);
            steps.turn.Take(turn, id, t);
            steps.grow.Take(std::max(std::abs(b.scaleX / a.scaleX - 1),
                                     std::abs(b.scaleY / a.scaleY - 1)),
                            id, t);
        }
        before = now;
    }
    return steps;
}

TEST(MotionContinuity, NoPartJumpsBetweenFramesOfAnyShippedMotion) {
    const auto dir = ModelDir() / "motions";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    ASSERT_FALSE(names.empty());
    const auto probe = Character::Load(ModelDir());
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        // A file that fails to load is left out of the model: that is a fault here too.
        ASSERT_NE(probe->GetAnimator().FindMotion(name), nullptr) << "did not load";
        const MotionSteps steps = PlayAndMeasure(name);
        EXPECT_LE(steps.move.step, kMaxMove) << "moves most: " << steps.move.where;
        EXPECT_LE(steps.turn.step, kMaxTurn) << "turns most: " << steps.turn.where;
        EXPECT_LE(steps.grow.step, kMaxGrow) << "grows most: " << steps.grow.where;
        EXPECT_TRUE(steps.armSwaps.empty()) << "an arm swaps drawings: " << steps.armSwaps.front();
    }
}

}  // namespace
}  // namespace engine::puppet
