#include "engine/puppet/VoiceMouth.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::puppet {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int Q = VoiceMouth::kQuiet, A = VoiceMouth::kShapeA, O = VoiceMouth::kShapeO;

std::vector<int> Shapes(const std::vector<float>& levels) {
    VoiceMouth mouth;
    std::vector<int> out;
    for (float level : levels) {
        mouth.Update(level, kFrame);
        out.push_back(mouth.Shape());
    }
    return out;
}

TEST(VoiceMouth, LoudnessPicksTheShape) {
    struct Case {
        const char* what;
        std::vector<float> levels;
        std::vector<int> shapes;
    };
    const Case cases[] = {
        {"silence keeps the mouth to the animation", {0, 0.03f, 0.07f}, {Q, Q, Q}},
        {"medium speech opens o at once", {0.2f}, {O}},
        {"loud speech opens a at once", {0.8f}, {A}},
        // Between the thresholds the shape stays put: no flicker on a level hovering at one.
        {"hysteresis between o and a", {0.5f, 0.4f, 0.44f, 0.38f, 0.4f}, {A, A, A, A, A}},
        {"hysteresis around opening", {0.2f, 0.07f, 0.06f, 0.07f}, {O, O, O, O}},
        // A change waits until the shape has shown about four frames.
        {"a short dip is held", {0.8f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, {A, A, A, A, O, O}},
        {"closing after speech", {0.2f, 0, 0, 0, 0, 0}, {O, O, O, O, Q, Q}},
    };
    for (const auto& c : cases) EXPECT_EQ(Shapes(c.levels), c.shapes) << c.what;
}

}  // namespace
}  // namespace engine::puppet
