// Her body below the arms: the shadow she stands in keeps to the ground when she leaves it, and
// the skirt's hem swings about her waist when its lag moves it.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/base/Resources.h"
#include "engine/puppet/Character.h"

namespace engine::puppet {
namespace {

std::filesystem::path ModelDir() {
    return Resources::Root() / "character";
}

struct Point {
    double x, y;
};

// Carries a point given in the node's own coordinates through its world matrix in the current
// pose. An unknown node fails the test but hands the point back unchanged, so -1 never becomes an
// index.
Point Where(const Character& model, const char* node, Point p) {
    const int index = model.GetRig().NodeIndex(node);
    EXPECT_GE(index, 0) << node;
    if (index < 0) return p;
    cairo_matrix_transform_point(&model.Pose().Node(size_t(index)).world, &p.x, &p.y);
    return p;
}

std::unique_ptr<Character> Model() {
    auto model = Character::Load(ModelDir());
    model->Update(0);
    return model;
}

TEST(ModelBody, TheShadowStaysOnTheGroundSmallerAndFainterWhileSheIsInTheAir) {
    if (!std::filesystem::exists(ModelDir() / "rig.json")) GTEST_SKIP() << "no model";
    auto model = Model();
    const Point centre{504, 2164}, rim{674, 2164};
    // Taken before the override, because the same model is posed again below and its earlier pose
    // is gone.
    const Point groundCentre = Where(*model, "ContactShadow", centre);
    const Point groundRim = Where(*model, "ContactShadow", rim);
    const Point groundFeet = Where(*model, "Legs", {500, 2150});
    const int shadow = model->GetRig().NodeIndex("ContactShadow");
    const float groundOpacity = model->Pose().Node(size_t(shadow)).opacity;

    // Up is -y, so her feet must rise by more than 60 of these 70 units while the shadow's centre
    // keeps its height within half a unit.
    model->SetOverride("BodyY", -70);  // the top of a hop
    model->Update(0);
    const Point airCentre = Where(*model, "ContactShadow", centre);
    const Point airRim = Where(*model, "ContactShadow", rim);
    EXPECT_LT(Where(*model, "Legs", {500, 2150}).y, groundFeet.y - 60) << "she left the ground";
    EXPECT_NEAR(airCentre.y, groundCentre.y, 0.5) << "the shadow stays where the ground is";
    // Rim minus centre measures the shadow's half width, whatever sideways shift both share. A
    // half width of 170 would have to fall below 153.
    EXPECT_LT(airRim.x - airCentre.x, 0.9 * (groundRim.x - groundCentre.x)) << "and shrinks";
    EXPECT_LT(model->Pose().Node(size_t(shadow)).opacity, 0.8f * groundOpacity) << "and fades";
}

TEST(ModelBody, TheSkirtLagSwingsTheHemAboutTheWaist) {
    if (!std::filesystem::exists(ModelDir() / "rig.json")) GTEST_SKIP() << "no model";
    auto model = Model();
    // Both points lie on one vertical line, 410 units apart. Moving the whole skirt sideways would
    // shift them equally, so a waist that stays within 1 unit while the hem goes more than 10
    // shows a turn about the waist, of roughly 1.4 degrees or more. Either direction passes.
    const Point waist{500, 1010}, hem{500, 1420};
    const Point restWaist = Where(*model, "Skirt", waist), restHem = Where(*model, "Skirt", hem);
    model->SetOverride("SkirtLag", 1);
    model->Update(0);
    const Point lagWaist = Where(*model, "Skirt", waist), lagHem = Where(*model, "Skirt", hem);
    EXPECT_LT(std::hypot(lagWaist.x - restWaist.x, lagWaist.y - restWaist.y), 1.0);
    EXPECT_GT(std::abs(lagHem.x - restHem.x), 10.0);
}

}  // namespace
}  // namespace engine::puppet
