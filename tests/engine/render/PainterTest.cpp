#include "engine/render/Painter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/render/Handles.h"

namespace engine {
namespace {

// A canvas of w x h pixels drawn at `scale` pixels a canvas unit.
class PainterTest : public ::testing::Test {
  protected:
    void Make(int w, int h, double scale = 1.0) {
        _surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
        _cr.reset(cairo_create(_surface.get()));
        cairo_scale(_cr.get(), scale, scale);
        _painter = std::make_unique<Painter>(_cr.get(), _shadows, _textures);
    }
    uint32_t Pixel(int x, int y) {
        cairo_surface_flush(_surface.get());
        const auto* row = cairo_image_surface_get_data(_surface.get()) +
                          y * cairo_image_surface_get_stride(_surface.get());
        return reinterpret_cast<const uint32_t*>(row)[x];
    }
    int AlphaAt(int x, int y) { return int(Pixel(x, y) >> 24); }

    ShadowCache _shadows;
    TextureSurfaces _textures;
    SurfacePtr _surface;
    ContextPtr _cr;
    std::unique_ptr<Painter> _painter;  // last: it draws with _cr
};

TEST_F(PainterTest, RoundedRectLeavesCornersOpenAtScale) {
    Make(200, 200, 2.0);
    _painter->FillRoundedRect({10, 10, 80, 80}, 32, PaintColor::Hex(0x3fb8af));
    EXPECT_EQ(Pixel(100, 100), 0xff3fb8afu);  // centre, canvas (50, 50)
    EXPECT_EQ(AlphaAt(22, 22), 0);            // inside the square, outside the arc
    EXPECT_EQ(AlphaAt(100, 21), 255);         // top edge, middle
}

TEST_F(PainterTest, GroupAlphaMultipliesIntoFills) {
    Make(10, 10);
    _painter->PushAlpha(0.5);
    _painter->PushAlpha(0.5);
    _painter->FillRect({0, 0, 10, 10}, PaintColor{1, 1, 1, 1});
    _painter->PopAlpha();
    _painter->PopAlpha();
    EXPECT_NEAR(AlphaAt(5, 5), 64, 1);
    EXPECT_DOUBLE_EQ(_painter->Alpha(), 1.0);
}

TEST_F(PainterTest, ShadowIsSoftAndFadesOut) {
    Make(400, 400);
    _painter->DrawShadow({100, 100, 200, 200}, 32, PaintShadow{0, 6, 18, {0, 0, 0, 1}});
    // Fully dark well inside, nothing beyond the blur's reach, a gradual ramp between.
    EXPECT_GT(AlphaAt(200, 206), 250);
    EXPECT_EQ(AlphaAt(200, 306 + 30), 0);
    int previous = 256, ramp = 0;
    for (int y = 296; y < 336; ++y) {
        const int a = AlphaAt(200, y);
        EXPECT_LE(a, previous) << "y " << y;
        if (a > 10 && a < 245) ++ramp;
        previous = a;
    }
    EXPECT_GE(ramp, 12) << "edge is not soft";
}

TEST_F(PainterTest, LargeShadowSlicesJoinWithoutSeams) {
    Make(900, 700);
    _painter->DrawShadow({100, 100, 700, 500}, 32, PaintShadow{0, 0, 18, {0, 0, 0, 1}});
    // Left/right and top/bottom mirror each other; neighbouring pixels never jump.
    for (int y = 60; y < 640; y += 3) {
        for (int x = 60; x < 840; ++x) {
            ASSERT_LE(std::abs(AlphaAt(x, y) - AlphaAt(x + 1, y)), 12) << x << "," << y;
            ASSERT_LE(std::abs(AlphaAt(x, y) - AlphaAt(899 - x, y)), 2) << x << "," << y;
        }
    }
    for (int x = 60; x < 840; x += 7) {
        for (int y = 60; y < 640; ++y) {
            ASSERT_LE(std::abs(AlphaAt(x, y) - AlphaAt(x, y + 1)), 12) << x << "," << y;
            ASSERT_LE(std::abs(AlphaAt(x, y) - AlphaAt(x, 699 - y)), 2) << x << "," << y;
        }
    }
}

TEST_F(PainterTest, ShadowUnderAnOpaqueCardSkipsOnlyWhatTheCardCovers) {
    // The same card drawn with the whole shadow and with the covered part left out, at a scale
    // that puts edges between pixels: the pictures must be the same.
    const auto draw = [](cairo_surface_t* surface, bool skipCovered) {
        ShadowCache shadows;
        TextureSurfaces textures;
        const ContextPtr context(cairo_create(surface));
        cairo_t* cr = context.get();
        cairo_set_source_rgb(cr, 0.96, 0.97, 0.98);
        cairo_paint(cr);
        cairo_scale(cr, 0.77, 0.77);
        Painter p(cr, shadows, textures);
        const PaintRect card{40, 50, 700, 300};
        p.DrawShadow(card, 32, PaintShadow{0, 6, 18, {0, 0, 0, 0.5}}, skipCovered);
        p.FillRoundedRect(card, 32, PaintColor{1, 1, 1, 1});
        cairo_surface_flush(surface);
    };
    const SurfacePtr whole(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 340));
    const SurfacePtr skipped(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 340));
    draw(whole.get(), false);
    draw(skipped.get(), true);
    const auto* a = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(whole.get()));
    const auto* b =
        reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(skipped.get()));
    int differing = 0;
    for (int i = 0; i < 640 * 340; ++i) differing += a[i] != b[i];
    EXPECT_EQ(differing, 0);
}

TEST_F(PainterTest, TextureTintAndFit) {
    Make(100, 100);
    // A 4x2 texture: left half white, right half black.
    auto tex = std::make_shared<Texture>(4, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) tex->Pixels()[y * 4 + x] = x < 2 ? 0xffffffff : 0xff000000;
    }

    _painter->DrawTexture(tex, {0, 0, 100, 100}, PaintColor::Hex(0xff0000), TextureFit::Cover);
    // Cover scales by 50 and crops a column each side: white tinted red, then black.
    EXPECT_EQ(Pixel(10, 50) & 0xffffff, 0xff0000u);
    EXPECT_EQ(Pixel(90, 50) & 0xffffff, 0x000000u);

    cairo_set_operator(_cr.get(), CAIRO_OPERATOR_CLEAR);
    cairo_paint(_cr.get());
    cairo_set_operator(_cr.get(), CAIRO_OPERATOR_OVER);
    _painter->DrawTexture(tex, {0, 0, 100, 100}, {1, 1, 1, 1}, TextureFit::Contain);
    // Contain: 100 x 50 in the middle, empty above and below.
    EXPECT_EQ(AlphaAt(50, 10), 0);
    EXPECT_EQ(Pixel(10, 50), 0xffffffffu);
}

TEST_F(PainterTest, PicturesShownSmallerComeFromAScaledCopy) {
    Make(200, 200, 0.5);
    // 512 x 512: left half red, right half blue; shown 128 units = 64 pixels wide.
    auto tex = std::make_shared<Texture>(512, 512);
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x)
            tex->Pixels()[y * 512 + x] = x < 256 ? 0xffff0000 : 0xff0000ff;
    }
    _painter->DrawTexture(tex, {100, 100, 128, 128}, {1, 1, 1, 1}, TextureFit::Stretch, 16);
    EXPECT_EQ(Pixel(60, 80), 0xffff0000u);
    EXPECT_EQ(Pixel(105, 80), 0xff0000ffu);
    EXPECT_EQ(AlphaAt(49, 80), 0);    // left of the picture
    EXPECT_EQ(AlphaAt(115, 80), 0);   // right of it
    EXPECT_EQ(AlphaAt(50, 50), 0);    // a rounded corner
    EXPECT_EQ(AlphaAt(60, 50), 255);  // the top edge
    EXPECT_EQ(_textures.Size(), 2u);  // the texture and its 64 x 64 copy

    _textures.Sweep();  // drawn since the last sweep: kept
    EXPECT_EQ(_textures.Size(), 2u);
    _textures.Sweep();  // not drawn since: the copy goes
    EXPECT_EQ(_textures.Size(), 1u);
}

TEST_F(PainterTest, GradientAndClip) {
    Make(100, 100);
    _painter->PushClip({0, 0, 50, 100});
    _painter->FillLinearGradient(
        {0, 0, 100, 100}, 0,
        LinearGradient{
            0, 0, 0, 100, {{0, PaintColor::Hex(0x000000)}, {1, PaintColor::Hex(0xffffff)}}});
    _painter->PopClip();
    EXPECT_LT(Pixel(10, 2) & 0xff, 10u);
    EXPECT_GT(Pixel(10, 97) & 0xff, 245u);
    EXPECT_NEAR(int(Pixel(10, 50) & 0xff), 128, 4);
    EXPECT_EQ(AlphaAt(80, 50), 0);  // clipped away
}

TEST_F(PainterTest, GradientMultipliesAPicture) {
    Make(100, 100);
    auto tex = std::make_shared<Texture>(1, 1);
    tex->Pixels()[0] = 0xffffffff;
    // Red at the top fading to nothing at the bottom, over a white picture.
    const LinearGradient g{
        0, 0, 0, 100, {{0, PaintColor::Hex(0xff0000, 1)}, {1, PaintColor::Hex(0xff0000, 0)}}};
    _painter->DrawTexture(tex, {0, 0, 100, 100}, {1, 1, 1, 1}, TextureFit::Stretch, 0, &g);
    EXPECT_NEAR(int(Pixel(50, 1) >> 16 & 0xff), 253, 3);  // premultiplied, alpha ~253 here
    EXPECT_LT(int(Pixel(50, 1) >> 8 & 0xff), 4);
    EXPECT_NEAR(AlphaAt(50, 50), 128, 4);
    EXPECT_LT(AlphaAt(50, 99), 5);
}

}  // namespace
}  // namespace engine
