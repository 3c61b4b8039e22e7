// Her face's states on the real model: each one shows on her face and nowhere else, each mouth
// value shows one drawing of its own, and the squeezed "> <" eyes replace every other eye.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/puppet/Character.h"
#include "tests/engine/puppet/RealModel.h"
#include "engine/render/Handles.h"

namespace engine::puppet {
namespace {

// The head in model units, with room for raised brows and puffed cheeks.
constexpr double kHeadLeft = 280, kHeadTop = 40, kHeadRight = 720, kHeadBottom = 600;
constexpr double kScale = 0.25;
constexpr int kWidth = 250, kHeight = 550;

using Params = std::vector<std::pair<std::string, float>>;

// The whole model drawn at a quarter size with the parameters held.
std::vector<uint32_t> Picture(const Params& params) {
    auto model = Character::Load(ModelDir());
    for (const auto& [name, value] : params) model->SetOverride(name, value);
    const SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight));
    const ContextPtr cr(cairo_create(s.get()));
    cairo_set_source_rgb(cr.get(), 0.9, 0.95, 1);
    cairo_paint(cr.get());
    cairo_scale(cr.get(), kScale, kScale);
    model->Draw(cr.get());
    cairo_surface_flush(s.get());
    const auto* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s.get()));
    return {px, px + kWidth * kHeight};
}

struct Difference {
    int inside = 0, outside = 0;  // changed pixels within the head and beyond it
};

Difference Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    Difference d;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = size_t(y * kWidth + x);
            if (a[i] == b[i]) continue;
            const double mx = (x + 0.5) / kScale, my = (y + 0.5) / kScale;
            const bool head = mx >= kHeadLeft && mx <= kHeadRight && my >= kHeadTop &&
                              my <= kHeadBottom;
            ++(head ? d.inside : d.outside);
        }
    }
    return d;
}

using ModelFace = RealModelTest;

TEST_F(ModelFace, EveryStateShowsOnHerFaceOnly) {
    const auto rest = Picture({});
    const std::vector<Params> states = {
        {{"EyeWide", 1}},      {{"EyeTeary", 1}},     {{"EyeXX", 1}},
        {{"BrowSurprise", 1}}, {{"BrowWorry", 1}},    {{"BrowAngry", 1}},
        {{"CheekPuff", 1}},    {{"MouthShape", 4}},   {{"MouthShape", 5}},
        {{"MouthShape", 6}},   {{"MouthShape", 7}},   {{"MouthShape", 8}, {"CheekPuff", 1}}};
    for (const auto& state : states) {
        const std::string what = state.front().first + "=" + std::to_string(state.front().second);
        const Difference d = Compare(rest, Picture(state));
        // A few dozen pixels at a quarter size: a change one sees at a glance.
        EXPECT_GT(d.inside, 30) << what;
        EXPECT_EQ(d.outside, 0) << what;
    }
}

TEST_F(ModelFace, EachMouthValueShowsItsOwnDrawing) {
    auto model = Character::Load(ModelDir());
    const Rig& rig = model->GetRig();
    std::vector<std::vector<uint32_t>> pictures;
    for (int shape = 0; shape <= 8; ++shape) {
        model->SetOverride("MouthShape", float(shape));
        std::vector<std::string> shown;
        for (size_t i = 0; i < rig.nodes.size(); ++i) {
            const auto& node = rig.nodes[i];
            if (node.id.starts_with("Mouth") && model->Pose().Node(i).visible) {
                shown.push_back(node.id);
            }
        }
        EXPECT_EQ(shown.size(), 1u) << "MouthShape " << shape;
        pictures.push_back(Picture({{"MouthShape", float(shape)}}));
    }
    for (size_t a = 0; a < pictures.size(); ++a) {
        for (size_t b = a + 1; b < pictures.size(); ++b) {
            EXPECT_GT(Compare(pictures[a], pictures[b]).inside, 10)
                << "MouthShape " << a << " and " << b << " look alike";
        }
    }
}

TEST_F(ModelFace, SqueezedEyesHideEveryOtherEye) {
    // Whatever else a motion keys at the same time: open, happy arcs or a blink.
    const std::vector<Params> others = {{}, {{"EyeSmile", 1}}, {{"EyeClose", 1}}};
    for (const auto& other : others) {
        auto model = Character::Load(ModelDir());
        const Rig& rig = model->GetRig();
        for (const auto& [name, value] : other) model->SetOverride(name, value);
        model->SetOverride("EyeXX", 1);
        const std::string what = other.empty() ? "open" : other.front().first;
        for (size_t i = 0; i < rig.nodes.size(); ++i) {
            const auto& node = rig.nodes[i];
            const bool eyePart = node.id.starts_with("Eye") || node.id.starts_with("Iris") ||
                                 node.id.starts_with("Lid");
            if (!node.draw || !eyePart) continue;
            const bool squeezed = node.id.starts_with("EyeXX");
            EXPECT_EQ(model->Pose().Node(i).visible, squeezed) << what << ": " << node.id;
        }
    }
}

}  // namespace
}  // namespace engine::puppet
