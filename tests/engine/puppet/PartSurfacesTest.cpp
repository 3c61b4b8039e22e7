#include "engine/puppet/PartSurfaces.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/base/Resources.h"
#include "engine/puppet/Character.h"
#include "engine/render/Handles.h"

namespace engine::puppet {
namespace {

// An image surface the doll is drawn into at `scale` pixels a model unit.
struct Canvas {
    SurfacePtr surface;
    ContextPtr context;
    cairo_t* cr;
    explicit Canvas(double scale)
        : surface(
              cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(200 * scale), int(400 * scale))),
          context(cairo_create(surface.get())),
          cr(context.get()) {
        cairo_scale(cr, scale, scale);
    }
    uint32_t At(int x, int y) {
        cairo_surface_flush(surface.get());
        const auto* row = cairo_image_surface_get_data(surface.get()) +
                          size_t(y) * size_t(cairo_image_surface_get_stride(surface.get()));
        return reinterpret_cast<const uint32_t*>(row)[x];
    }
};

int Red(uint32_t pixel) {
    return int(pixel >> 16 & 0xff);
}

TEST(PartSurfaces, PartsRasteriseOncePerScale) {
    auto doll = Character::Load(KELTO_PUPPET_FIXTURE);
    doll->Update(0);
    auto& parts = doll->Surfaces();
    EXPECT_EQ(parts.Renders(), 0u);  // nothing before the first draw
    {
        Canvas c(1);
        doll->Draw(c.cr);
    }
    // Body, Arm, Head, EyeWhite, Iris, Lid, MouthSmile: the hidden poses and the transparent
    // blush wait until they show.
    EXPECT_EQ(parts.Renders(), 7u);
    for (int frame = 0; frame < 5; ++frame) {
        doll->SetOverride("HeadAngle", float(frame));  // moving parts only recompose
        Canvas c(1);
        doll->Draw(c.cr);
    }
    EXPECT_EQ(parts.Renders(), 7u);
    doll->SetOverride("ArmPose", 1);  // a pose swap renders the newly shown part once
    {
        Canvas c(1);
        doll->Draw(c.cr);
    }
    EXPECT_EQ(parts.Renders(), 8u);
    {
        Canvas c(2);  // a new output scale renders what it draws again
        doll->Draw(c.cr);
    }
    EXPECT_EQ(parts.Renders(), 15u);
    parts.Prepare(doll->GetRig(), 2);  // the rest, for that scale
    EXPECT_EQ(parts.Renders(), 18u);
}

TEST(PartSurfaces, PartsTurningTogetherAreComposedOnceUntilOneShiftsOnTheBone) {
    auto doll = Character::Load(KELTO_PUPPET_FIXTURE);
    auto& parts = doll->Surfaces();
    auto draw = [&] {
        Canvas c(2);
        doll->Draw(c.cr);
    };
    draw();
    const uint64_t first = parts.Recompositions();  // the body and the head, once each
    EXPECT_EQ(first, 2u);
    for (float angle : {2.0f, 4.0f, -3.0f}) {  // the head turns: its picture turns whole
        doll->SetOverride("HeadAngle", angle);
        draw();
    }
    doll->SetOverride("BodyX", 12);  // so does everything with the body
    draw();
    EXPECT_EQ(parts.Recompositions(), first);
    doll->SetOverride("EyeClose", 0.001f);  // the lid slips 0.08 px: not worth composing
    draw();
    EXPECT_EQ(parts.Recompositions(), first);
    doll->SetOverride("EyeClose", 0.5f);  // the lid drops on the head: the head again
    draw();
    EXPECT_EQ(parts.Recompositions(), first + 1);
}

TEST(PartSurfaces, AClippedPartShowsOnlyInsideItsClip) {
    auto doll = Character::Load(KELTO_PUPPET_FIXTURE);
    doll->SetOverride("EyeBallX", 1);  // the iris slides 12 units right, past the eye white
    Canvas c(2);
    doll->Draw(c.cr);
    // Model (115, 104): iris inside the white. Model (125, 104): the iris is there too, but
    // outside the white: the face shows.
    EXPECT_LT(Red(c.At(230, 208)), 0x40);
    EXPECT_GT(Red(c.At(250, 208)), 0xe0);
    // Without the clip node moving the iris back in, it is whole again.
    doll->SetOverride("EyeBallX", 0);
    Canvas d(2);
    doll->Draw(d.cr);
    EXPECT_LT(Red(d.At(200, 208)), 0x40);
}

TEST(PartSurfaces, OpacityAndTheCallersAlphaFadeParts) {
    auto doll = Character::Load(KELTO_PUPPET_FIXTURE);
    Canvas full(1), half(1);
    doll->Draw(full.cr, 1);
    doll->Draw(half.cr, 0.5);
    const uint32_t body = full.At(100, 300), faded = half.At(100, 300);
    EXPECT_EQ(body >> 24, 0xffu);
    EXPECT_NEAR(double(faded >> 24), 128, 2);
}

TEST(PartSurfaces, SkippingWhatIsCoveredChangesNoPixel) {
    // The real model: long hair behind her head and body, all turned.
    const auto dir = Resources::Root() / "character";
    if (!std::filesystem::exists(dir / "rig.json")) GTEST_SKIP() << "no model in " << dir;
    auto model = Character::Load(dir);
    struct Pose {
        const char* what;
        float headAngle, bodyAngle, hairSway;
    };
    for (const Pose p : {Pose{"head sway", 1.4f, 0, -0.6f}, Pose{"tilt and lean", -8, 3, 2},
                         Pose{"upright", 0, 0, 0}}) {
        model->SetOverride("HeadAngle", p.headAngle);
        model->SetOverride("BodyAngle", p.bodyAngle);
        model->SetOverride("HairSway", p.hairSway);
        std::vector<uint32_t> frames[2];
        for (int skip = 0; skip < 2; ++skip) {
            model->Surfaces().SetSkipCovered(skip == 1);
            const SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 250, 550));
            const ContextPtr cr(cairo_create(s.get()));
            cairo_set_source_rgb(cr.get(), 0.9, 0.95, 1);
            cairo_paint(cr.get());
            cairo_scale(cr.get(), 0.25, 0.25);
            model->Draw(cr.get());
            cairo_surface_flush(s.get());
            const auto* px =
                reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s.get()));
            frames[skip].assign(px, px + 250 * 550);
        }
        int differ = 0;
        for (size_t i = 0; i < frames[0].size(); ++i) differ += frames[0][i] != frames[1][i];
        EXPECT_EQ(differ, 0) << p.what;
    }
}

}  // namespace
}  // namespace engine::puppet
