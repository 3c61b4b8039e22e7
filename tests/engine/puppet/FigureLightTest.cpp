/*
 * Paints a grey square through FigureLight onto a small cairo image and checks single pixels of
 * the result. The Frame constructor does the whole painting, so a test only picks a light, builds
 * a Frame and reads it back with At. The expected values follow from the square's place and
 * colour: 0.5 grey is stored as 128, the ground as 0.
 */
#include "engine/puppet/FigureLight.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/render/Handles.h"

namespace engine::puppet {
namespace {

constexpr int kSize = 100;

// A grey square from 20 to 80 on a black ground, two model units a pixel, painted through the
// light; `clip` limits the repaint as a damaged region would.
struct Frame {
    SurfacePtr surface{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize)};
    explicit Frame(const FigureLight& light, const double clip[4] = nullptr) {
        ContextPtr cr(cairo_create(surface.get()));
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
        cairo_paint(cr.get());
        // Set after the ground is painted and before the scale, so the ground stays whole and the
        // clip is in pixels, not model units.
        if (clip) {
            cairo_rectangle(cr.get(), clip[0], clip[1], clip[2], clip[3]);
            cairo_clip(cr.get());
        }
        cairo_scale(cr.get(), 0.5, 0.5);
        light.Paint(cr.get(), 0.5, 1, [](cairo_t* c, double alpha) {
            cairo_rectangle(c, 40, 40, 120, 120);
            cairo_set_source_rgba(c, 0.5, 0.5, 0.5, alpha);
            cairo_fill(c);
        });
        cairo_surface_flush(surface.get());
    }
    uint32_t At(int x, int y) const {
        // The stride counts bytes, so the row is found on the byte pointer before the cast to
        // 32-bit pixels.
        const auto* row = cairo_image_surface_get_data(surface.get()) +
                          size_t(y) * size_t(cairo_image_surface_get_stride(surface.get()));
        return reinterpret_cast<const uint32_t*>(row)[x];
    }
};

int Red(uint32_t p) {
    return int(p >> 16 & 0xff);
}
int Blue(uint32_t p) {
    return int(p & 0xff);
}

// Eight units at half a pixel each make a rim 4 pixels deep: columns 76 to 79 of a square ending
// at 80.
const FigureLight kRimFromTheRight{ui::Color::Clear(), ui::Color::White().WithAlpha(1), 1, 0, 8};

TEST(FigureLight, NoLightPaintsTheFigureAsItIs) {
    const Frame frame(FigureLight{});
    EXPECT_EQ(Red(frame.At(50, 50)), 128);
    EXPECT_EQ(Red(frame.At(10, 50)), 0);
}

TEST(FigureLight, TheRimLightsOnlyTheEdgeFacingTheLight) {
    const Frame frame(kRimFromTheRight);
    EXPECT_EQ(Red(frame.At(77, 50)), 255) << "4 px (8 units) deep on the right";
    EXPECT_EQ(Red(frame.At(70, 50)), 128) << "deeper in, the figure as it is";
    EXPECT_EQ(Red(frame.At(22, 50)), 128) << "the side away from the light stays dark";
    EXPECT_EQ(Red(frame.At(50, 22)), 128);
    EXPECT_EQ(Red(frame.At(90, 50)), 0) << "nothing outside her";
}

TEST(FigureLight, TheTintColoursHerAndNotWhatIsBehind) {
    const FigureLight blue{ui::Color::Rgba(0, 0, 255, 0.5f), ui::Color::Clear(), 0, 0, 0};
    const Frame frame(blue);
    EXPECT_GT(Blue(frame.At(50, 50)), Red(frame.At(50, 50)) + 80);
    EXPECT_EQ(frame.At(10, 10), Frame(FigureLight{}).At(10, 10));
}

TEST(FigureLight, ARepaintOfPartOfHerMatchesTheWholePaintThere) {
    // The clip's right edge runs through her: it must not light up as if it were her edge.
    const double clip[4] = {30, 30, 30, 40};
    // Only pixels inside the clip can be compared. An edge wrongly lit at x = 60 would show in
    // columns 56 to 59, which the loop covers.
    const Frame part(kRimFromTheRight, clip), whole(kRimFromTheRight);
    for (int y = 30; y < 70; ++y) {
        for (int x = 30; x < 60; ++x) {
            ASSERT_EQ(part.At(x, y), whole.At(x, y)) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace engine::puppet
