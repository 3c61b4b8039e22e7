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

// Motions to start, by the time from the first (which starts at 0).
using Triggers = std::vector<std::pair<float, std::string>>;

void Measure(const Rig& rig, const std::vector<PartPose>& before,
             const std::vector<PartPose>& now, double t, MotionSteps& steps) {
    for (size_t i = 0; i < now.size(); ++i) {
        const std::string& id = rig.nodes[i].id;
        const PartPose &a = before[i], &b = now[i];
        if (IsArm(id) && a.visible != b.visible) {
            steps.armSwaps.push_back(id + (b.visible ? " appears" : " vanishes") + " at " +
                                     std::to_string(t) + " s");
        }
        if (!a.visible || !b.visible) continue;
        steps.move.Take(std::hypot(b.x - a.x, b.y - a.y), id, t);
        steps.turn.Take(std::abs(std::remainder(b.angle - a.angle, 360.0)), id, t);
        steps.grow.Take(
            std::max(std::abs(b.scaleX / a.scaleX - 1), std::abs(b.scaleY / a.scaleY - 1)), id, t);
    }
}

// Plays the triggers on her from rest until all of them have ended.
MotionSteps PlayAndMeasure(Character& c, const Triggers& triggers) {
    for (int i = 0; i < 60; ++i) c.Update(kFrame);  // back at rest, springs settled
    MotionSteps steps;
    auto before = PartPoses(c);
    size_t next = 0;
    float end = 0;
    for (int f = 0; next < triggers.size() || f * kFrame < end; ++f) {
        const float t = f * kFrame;
        for (; next < triggers.size() && triggers[next].first <= t; ++next) {
            c.GetAnimator().SetTrigger(triggers[next].second);
            end = t + c.GetAnimator().FindMotion(triggers[next].second)->duration + 0.5f;
        }
        c.Update(kFrame);
        const auto now = PartPoses(c);
        Measure(c.GetRig(), before, now, t + kFrame, steps);
        before = now;
    }
    return steps;
}

// `moves`: how many moves may overlap at once, each within the bounds.
void ExpectNoJump(const MotionSteps& steps, double moves = 1) {
    EXPECT_LE(steps.move.step, moves * kMaxMove) << "moves most: " << steps.move.where;
    EXPECT_LE(steps.turn.step, moves * kMaxTurn) << "turns most: " << steps.turn.where;
    EXPECT_LE(steps.grow.step, moves * kMaxGrow) << "grows most: " << steps.grow.where;
    EXPECT_TRUE(steps.armSwaps.empty()) << "an arm swaps drawings: " << steps.armSwaps.front();
}

std::vector<std::string> ShippedMotions() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(ModelDir() / "motions")) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(MotionContinuity, NoPartJumpsBetweenFramesOfAnyShippedMotion) {
    ASSERT_TRUE(std::filesystem::is_directory(ModelDir() / "motions"));
    const auto names = ShippedMotions();
    ASSERT_FALSE(names.empty());
    auto c = Character::Load(ModelDir());
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        // A file that fails to load is left out of the model: that is a fault here too.
        ASSERT_NE(c->GetAnimator().FindMotion(name), nullptr) << "did not load";
        ExpectNoJump(PlayAndMeasure(*c, {{0.0f, name}}));
    }
}

// A line's motion may start while another is at its height: the first eases out as the
// second eases in, with no jump between. The two overlap, so the one move's bounds stretch by
// half (an arm still coming down from one gesture as the next raises it).
TEST(MotionContinuity, NoPartJumpsWhenOneMotionCutsInOnAnother) {
    const auto names = ShippedMotions();
    auto c = Character::Load(ModelDir());
    for (const auto& first : names) {
        const float cut = 0.4f * c->GetAnimator().FindMotion(first)->duration;
        for (const auto& second : names) {
            if (second == first) continue;
            SCOPED_TRACE(first + " cut in on by " + second);
            ExpectNoJump(PlayAndMeasure(*c, {{0.0f, first}, {cut, second}}), 1.5);
        }
    }
}

}  // namespace
}  // namespace engine::puppet
