#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <memory>
#include <vector>

#include "engine/base/Texture.h"
#include "engine/render/ShadowCache.h"
#include "engine/render/TextureSurfaces.h"

namespace engine {

// Colour with straight (not premultiplied) alpha, components 0..1.
struct PaintColor {
    double r = 0, g = 0, b = 0, a = 1;
    static PaintColor Hex(uint32_t rgb, double alpha = 1.0);
};

struct PaintRect {
    double x = 0, y = 0, width = 0, height = 0;
};

struct GradientStop {
    double offset = 0;
    PaintColor color;
};

// A linear gradient from (x0, y0) to (x1, y1) in the drawn rect's units; padded beyond its ends.
struct LinearGradient {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::vector<GradientStop> stops;
};

// The soft card shadow: offset down, Gaussian-like blur, a faint colour.
struct PaintShadow {
    double offsetX = 0;
    double offsetY = 6;
    double blur = 18;
    PaintColor color{0, 0, 0, 0.06};
};

enum class TextureFit { Stretch, Cover, Contain };

// Drawing primitives on a Cairo context whose user space is canvas units (the context carries
// the canvas-to-pixel scale). A group alpha multiplies into every draw, so a fading panel costs
// no off-screen group.
class Painter {
  public:
    Painter(cairo_t* cr, ShadowCache& shadows, TextureSurfaces& textures);

    void FillRect(const PaintRect& rect, PaintColor color);
    void FillRoundedRect(const PaintRect& rect, double radius, PaintColor color);
    // Radius 0 means square corners. `opaqueAbove`: an opaque fill of the same rounded rect is
    // drawn next, so the shadow under it need not be painted.
    void DrawShadow(const PaintRect& rect, double radius, const PaintShadow& shadow,
                    bool opaqueAbove = false);
    // Tint multiplies the texture's colours; Cover crops, Contain letterboxes, Stretch fills.
    // A gradient, when given, multiplies the result too (exact for opaque pictures).
    void DrawTexture(const std::shared_ptr<const Texture>& texture, const PaintRect& rect,
                     PaintColor tint = {1, 1, 1, 1}, TextureFit fit = TextureFit::Stretch,
                     double radius = 0, const LinearGradient* multiply = nullptr);
    void FillLinearGradient(const PaintRect& rect, double radius, const LinearGradient& gradient);
    // Top-left of the layout at (x, y).
    void DrawLayout(PangoLayout* layout, double x, double y, PaintColor color);

    // Clip and alpha nest; each Push is undone by the matching Pop.
    void PushClip(const PaintRect& rect, double radius = 0);
    void PopClip();
    void PushAlpha(double alpha);
    void PopAlpha();
    double Alpha() const { return _alpha.back(); }

    cairo_t* Cairo() const { return _cr; }

  private:
    void RoundedRectPath(const PaintRect& rect, double radius);
    void SetSource(PaintColor color);
    void PaintTexture(cairo_surface_t* surface, double alpha);
    bool PaintScaledDown(const std::shared_ptr<const Texture>& texture, uint32_t tintRgb, double x,
                         double y, double w, double h, double alpha);
    static cairo_pattern_t* MakePattern(const LinearGradient& gradient, double alpha, bool colour);

    cairo_t* _cr = nullptr;
    ShadowCache& _shadows;
    TextureSurfaces& _textures;
    std::vector<double> _alpha{1.0};
};

}  // namespace engine
