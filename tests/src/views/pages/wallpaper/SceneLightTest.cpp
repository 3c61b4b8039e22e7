// 青岚 in the light of each background, as the home page stands her on it: the values come from
// the look table, and they move her picture the way each sky asks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Resources.h"
#include "engine/base/Texture.h"
#include "engine/puppet/Character.h"
#include "engine/puppet/FigureLight.h"
#include "engine/puppet/PartSurfaces.h"
#include "engine/render/Handles.h"
#include "engine/render/SvgRaster.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/wallpaper/BackGroundFilter.h"

namespace {

using engine::puppet::Character;
using engine::puppet::FigureLight;
namespace Look = KeltoProject::Look;

// A phone screen at half size; she stands as the home page puts her.
constexpr int kWidth = 540, kHeight = 1170;
// Fractions of the screen height measured up from the bottom. Her box thus runs from y = 1170 *
// 0.2 = 234 down to 1170 * 0.9 = 1053, which is 819 pixels.
constexpr double kFeet = 0.10, kTop = 0.80;

// Channels run from 0 to 1 and are still sRGB encoded; Luminance does the decoding.
struct Rgb {
    double r = 0, g = 0, b = 0;
};

// Relative luminance: each channel is made linear first, then weighted by how bright it looks. The
// weights add up to 1, so black gives 0 and white gives 1.
double Luminance(const Rgb& c) {
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

// Owns one screen-sized surface that starts out transparent. Its pixels are premultiplied, and
// Colour does not undo that, so colours are meaningful only where the picture is opaque. No
// accessor checks bounds: x and y must lie inside the screen.
class Picture {
  public:
    Picture() : _surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight)) {}
    cairo_surface_t* Get() const { return _surface.get(); }
    uint32_t At(int x, int y) const {
        // The stride counts bytes and may be more than four times the width, so the row is found
        // in bytes before the cast to pixels.
        const auto* row = cairo_image_surface_get_data(_surface.get()) +
                          size_t(y) * size_t(cairo_image_surface_get_stride(_surface.get()));
        return reinterpret_cast<const uint32_t*>(row)[x];
    }
    int Alpha(int x, int y) const { return int(At(x, y) >> 24); }
    Rgb Colour(int x, int y) const {
        const uint32_t p = At(x, y);
        return {(p >> 16 & 0xff) / 255.0, (p >> 8 & 0xff) / 255.0, (p & 0xff) / 255.0};
    }

  private:
    engine::SurfacePtr _surface;
};

class SceneLight : public ::testing::Test {
  protected:
    SceneLight() : model(Character::Load(engine::Resources::Root() / "character")) {
        // A step of zero time, so every drawing in a test shows the same pose.
        model->Update(0);
    }

    // Model units -> the screen, as the home page fits her box.
    cairo_matrix_t Placement() const {
        const auto& rig = model->GetRig();
        const double boxTop = kHeight * (1 - kTop), boxHeight = kHeight * (kTop - kFeet);
        // The smaller scale wins, so she fits the box both ways. If the width is the limit, the
        // spare height is left above her and her feet stay on the bottom line.
        const double scale = std::min(kWidth / double(rig.width), boxHeight / rig.height);
        cairo_matrix_t m;
        cairo_matrix_init_translate(&m, (kWidth - rig.width * scale) / 2,
                                    boxTop + boxHeight - rig.height * scale);
        cairo_matrix_scale(&m, scale, scale);
        return m;
    }

    // Her alone (or only the named parts of her) on nothing, unlit.
    void DrawMask(const Picture& into, const std::set<std::string>& only = {}) {
        // Works on a copy, so blanking parts for a mask leaves the shared model whole for the
        // scenes drawn later.
        engine::puppet::Rig rig = model->GetRig();
        if (!only.empty()) {
            for (auto& node : rig.nodes) {
                if (only.count(node.id)) continue;
                node.draw = false;
                node.svgId.clear();
            }
        }
        engine::puppet::PartSurfaces parts(engine::Resources::Root() / "character" / rig.svg, rig);
        engine::ContextPtr cr(cairo_create(into.Get()));
        const cairo_matrix_t m = Placement();
        cairo_set_matrix(cr.get(), &m);
        // The pose comes from the full model, so a part drawn alone lands exactly where it does in
        // the whole figure and the masks line up pixel for pixel.
        parts.Draw(cr.get(), rig, model->Pose(), 1);
        // Cairo has to finish its pending drawing before the pixels are read straight from memory.
        cairo_surface_flush(into.Get());
    }

    // Her on the background in that light, as the frame shows her.
    void DrawScene(const Picture& into, const std::filesystem::path& background,
                   const FigureLight& light) {
        const auto sky = engine::SvgRaster::Rasterise(background, kWidth, kHeight,
                                                      engine::SvgRaster::Fit::Cover);
        const engine::SurfacePtr skySurface = engine::SurfaceOver(*sky);
        engine::ContextPtr cr(cairo_create(into.Get()));
        // The background is already at screen size, so it is painted before the model's matrix is
        // set; after it, the matrix would scale the sky as well.
        cairo_set_source_surface(cr.get(), skySurface.get(), 0, 0);
        cairo_paint(cr.get());
        const cairo_matrix_t m = Placement();
        cairo_set_matrix(cr.get(), &m);
        // The light is handed a way to draw her, not a finished picture. m.xx is the placement's
        // scale in pixels per model unit.
        light.Paint(cr.get(), m.xx, 1, [this](cairo_t* c, double a) { model->Draw(c, a); });
        cairo_surface_flush(into.Get());
    }

    std::unique_ptr<Character> model;
};

// Mean colour over the pixels `keep` accepts.
Rgb Mean(const Picture& scene, const std::function<bool(int, int)>& keep) {
    Rgb sum;
    int n = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (!keep(x, y)) continue;
            const Rgb c = scene.Colour(x, y);
            sum.r += c.r, sum.g += c.g, sum.b += c.b;
            ++n;
        }
    }
    // This check does not end the function, so the divisions below guard against a count of zero
    // themselves.
    EXPECT_GT(n, 20) << "too few pixels to judge";
    return {sum.r / std::max(n, 1), sum.g / std::max(n, 1), sum.b / std::max(n, 1)};
}

TEST_F(SceneLight, TheBackgroundsCastTheLightsOfTheLookTable) {
    const std::vector<FigureLight> table{Look::DawnLight, Look::DayLight, Look::DuskLight,
                                         Look::NightLight};
    // Lights and backgrounds are paired by position, so the two lists must be equally long.
    EXPECT_EQ(BackGroundFilter::BuiltInBackgrounds().size(), table.size());
    EXPECT_TRUE(Look::DayLight.Neutral()) << "she is drawn in the day's light";
    for (const FigureLight& light : {Look::DuskLight, Look::NightLight}) {
        EXPECT_FALSE(light.Neutral());
        EXPECT_LE(light.tint.a, 0.2f) << "a tint, not a wash";
    }
}

TEST_F(SceneLight, AtNightHerSkirtStandsOffTheHillsAndTheMoonSideCatchesARim) {
    const auto night = BackGroundFilter::BuiltInBackgrounds()[3];
    // The masks say which pixels to look at; the two scenes differ only in the light, so any gap
    // between them is the light's doing.
    Picture her, skirt, lit, unlit;
    DrawMask(her);
    DrawMask(skirt, {"Skirt"});
    DrawScene(lit, night, Look::NightLight);
    DrawScene(unlit, night, FigureLight{});
    // The lower skirt, where the hills are behind her (higher up her hair covers its sides).
    int top = kHeight, bottom = 0, left = kWidth, right = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Collects the bounding box of the fully opaque skirt pixels. The limits start out
            // inverted so that the first pixel found sets all four.
            if (skirt.Alpha(x, y) < 255) continue;
            top = std::min(top, y), bottom = std::max(bottom, y);
            left = std::min(left, x), right = std::max(right, x);
        }
    }
    // 60% of the way down the box: with a top of 600 and a bottom of 800, rows from 720 on count.
    const int from = top + (bottom - top) * 6 / 10, middle = (left + right) / 2;
    auto inSkirt = [&](int x, int y) {
        return y >= from && skirt.Alpha(x, y) == 255 && her.Alpha(x, y) == 255;
    };
    auto outside = [&](int x, int y) { return her.Alpha(x, y) == 0; };
    // The hills on the same rows just beside her skirt.
    auto hills = [&](int x, int y) {
        if (y < from || !outside(x, y)) return false;
        // Accepts a background pixel with skirt within six pixels to its left or right. The bounds
        // are tested first, since At does not check them.
        for (int d = 1; d <= 6; ++d) {
            if ((x + d < kWidth && skirt.Alpha(x + d, y) > 0) || (x >= d && skirt.Alpha(x - d, y) > 0))
                return true;
        }
        return false;
    };
    auto contrast = [&](const Picture& scene) {
        // Contrast ratio of the lighter to the darker, where 1 means no difference. Luminances of
        // 0.10 and 0.05 give 0.15 / 0.10 = 1.5.
        const double s = Luminance(Mean(scene, inSkirt)), g = Luminance(Mean(scene, hills));
        return (std::max(s, g) + 0.05) / (std::min(s, g) + 0.05);
    };
    const double withLight = contrast(lit), without = contrast(unlit);
    EXPECT_GT(withLight, without) << "the night's light sets her skirt further off the hills";
    EXPECT_GE(withLight, 1.3) << "and clearly";

    // Along the skirt's sides, the one towards the moon (her left, the screen's right) is lit;
    // the other is not.
    auto edge = [&](bool moonSide) {
        // moonSide is captured by value because the returned test outlives this call's argument;
        // the rest refers to locals that live to the end of the test.
        return [&, moonSide](int x, int y) {
            if (!inSkirt(x, y) || (x > middle) != moonSide) return false;
            for (int d = 1; d <= 3; ++d) {
                // Looks outwards only, so a pixel counts as edge when empty space begins within
                // three pixels on its own side.
                const int u = moonSide ? x + d : x - d;
                if (u >= 0 && u < kWidth && outside(u, y)) return true;
            }
            return false;
        };
    };
    const double moon = Luminance(Mean(lit, edge(true))), away = Luminance(Mean(lit, edge(false)));
    EXPECT_GT(moon, 2 * away) << moon << " against " << away;
    EXPECT_GT(moon, Luminance(Mean(lit, hills))) << "the rim is lighter than the hills";
    // Rules out that her drawing itself is lighter on that side, which would make the rim check
    // above pass without any light.
    EXPECT_LT(Luminance(Mean(unlit, edge(true))), 1.3 * Luminance(Mean(unlit, edge(false))))
        << "without the light both sides are alike";
}

// Warm at dusk, cool at night: the mean colour of all of her turns that way.
TEST_F(SceneLight, EachSkyTurnsHerColourItsWay) {
    struct Case {
        size_t background;
        FigureLight light;
        int warmer;  // +1 redder against blue, -1 bluer
    };
    const Case cases[] = {{2, Look::DuskLight, +1}, {3, Look::NightLight, -1}};
    Picture her;
    // One mask serves both cases, as neither the light nor the background moves her.
    DrawMask(her);
    auto onHer = [&](int x, int y) { return her.Alpha(x, y) == 255; };
    for (const Case& c : cases) {
        const auto file = BackGroundFilter::BuiltInBackgrounds()[c.background];
        Picture lit, unlit;
        DrawScene(lit, file, c.light);
        DrawScene(unlit, file, FigureLight{});
        const Rgb a = Mean(lit, onHer), b = Mean(unlit, onHer);
        // How far red leads blue with the light, less the same lead without it. Lit 0.50 and 0.40
        // against unlit 0.45 and 0.42 gives 0.10 - 0.03 = 0.07, a turn to warm.
        const double shift = (a.r - a.b) - (b.r - b.b);
        // Multiplying by the sign lets one bound serve both skies: a night shift of -0.07 times -1
        // is 0.07 and passes.
        EXPECT_GT(shift * c.warmer, 0.005) << file << ": " << shift;
    }
}

}  // namespace
