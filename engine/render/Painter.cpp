/*
 * Turns drawing requests in canvas units into Cairo calls on a context it borrows. The top of the
 * alpha stack holds the product of the pushed group alphas, and the draws multiply it in
 * themselves instead of opening a group for it. Shadows and textures come from caches passed in by
 * reference, so they outlive a painter made for a single frame. Shadows and shrunken pictures
 * leave user space and are placed in device pixels, while the rest is drawn under the current
 * matrix.
 */
#include "engine/render/Painter.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "engine/render/RoundedRect.h"

namespace engine {

// Takes 0xRRGGBB and ignores higher bits: 0xFF8000 gives r = 1, g = 128/255 (about 0.502), b = 0.
PaintColor PaintColor::Hex(uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

Painter::Painter(cairo_t* cr, ShadowCache& shadows, TextureSurfaces& textures)
    : _cr(cr), _shadows(shadows), _textures(textures) {}

void Painter::SetSource(PaintColor c) {
    cairo_set_source_rgba(_cr, c.r, c.g, c.b, c.a * Alpha());
}

void Painter::RoundedRectPath(const PaintRect& r, double radius) {
    // The engine:: prefix is needed: inside the class the bare name finds only this two-argument
    // member.
    engine::RoundedRectPath(_cr, r.x, r.y, r.width, r.height, radius);
}

void Painter::FillRect(const PaintRect& rect, PaintColor color) {
    FillRoundedRect(rect, 0, color);
}

void Painter::FillRoundedRect(const PaintRect& rect, double radius, PaintColor color) {
    if (rect.width <= 0 || rect.height <= 0 || color.a * Alpha() <= 0) return;
    RoundedRectPath(rect, radius);
    SetSource(color);
    cairo_fill(_cr);
}

void Painter::DrawShadow(const PaintRect& rect, double radius, const PaintShadow& shadow,
                         bool opaqueAbove) {
    if (rect.width <= 0 || rect.height <= 0 || shadow.color.a * Alpha() <= 0) return;
    // The mask is made in device pixels so the blur stays smooth at any window scale; only
    // translation and scale are honoured here (shadows are not drawn rotated).
    cairo_matrix_t m;
    cairo_get_matrix(_cr, &m);
    // The square root of the determinant is the mean scale of both axes, so a uniform scale of 2
    // gives sqrt(2 * 2) = 2.
    const double scale = std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
    radius = std::clamp(radius, 0.0, std::min(rect.width, rect.height) / 2);
    // Maps two opposite corners and takes their minimum and distance, so a mirrored matrix still
    // yields a positive size.
    const auto toDevice = [this, scale](double x0, double y0, double x1, double y1, double r) {
        cairo_user_to_device(_cr, &x0, &y0);
        cairo_user_to_device(_cr, &x1, &y1);
        return ShadowCache::HiddenRect{
            int(std::lround(std::min(x0, x1))), int(std::lround(std::min(y0, y1))),
            int(std::lround(std::fabs(x1 - x0))), int(std::lround(std::fabs(y1 - y0))),
            int(std::lround(r * scale))};
    };
    const double x = rect.x + shadow.offsetX, y = rect.y + shadow.offsetY;
    const auto box = toDevice(x, y, x + rect.width, y + rect.height, radius);
    // The covering card, a pixel smaller all round for its antialiased edge, a pixel rounder.
    const double edge = 1 / scale;
    // Built from the card's own rect, without the shadow's offset. At scale 2 a card 100 units
    // wide covers 200 pixels, edge is 0.5 and the hidden box is 198 wide; a radius of 10 becomes
    // 21.
    const auto hidden = toDevice(rect.x + edge, rect.y + edge, rect.x + rect.width - edge,
                                 rect.y + rect.height - edge, radius + edge);
    const auto byte = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    // Alpha stays straight here, as the cache premultiplies. Group alpha is part of this value and
    // so of the cache key: each step of a fade makes its own coloured surface.
    const uint32_t argb = byte(shadow.color.a * Alpha()) << 24 | byte(shadow.color.r) << 16 |
                          byte(shadow.color.g) << 8 | byte(shadow.color.b);
    cairo_save(_cr);
    // The boxes are already in device pixels; the canvas scale would otherwise apply twice.
    cairo_identity_matrix(_cr);
    _shadows.Draw(_cr, box.x, box.y, box.w, box.h, box.radius,
                  static_cast<int>(std::lround(shadow.blur * scale)), argb,
                  opaqueAbove ? &hidden : nullptr);
    cairo_restore(_cr);
}

void Painter::DrawTexture(const std::shared_ptr<const Texture>& texture, const PaintRect& rect,
                          PaintColor tint, TextureFit fit, double radius,
                          const LinearGradient* multiply) {
    // An empty texture must stop here, since its size divides the rect's below.
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return;
    if (rect.width <= 0 || rect.height <= 0 || tint.a * Alpha() <= 0) return;
    const auto channel = [](double v) {
        return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    // Only the tint's colour goes into the cached surface. Its alpha is applied when painting, so
    // a fade reuses the same surface.
    const uint32_t tintRgb = channel(tint.r) << 16 | channel(tint.g) << 8 | channel(tint.b);
    cairo_surface_t* surface = _textures.Get(texture, tintRgb);

    double sx = rect.width / texture->Width(), sy = rect.height / texture->Height();
    // A 200x100 picture in a 100x100 rect has sx = 0.5 and sy = 1. Cover takes 1 and overhangs by
    // 50 on the left and right; Contain takes 0.5 and leaves bands of 25 above and below.
    if (fit == TextureFit::Cover) sx = sy = std::max(sx, sy);
    if (fit == TextureFit::Contain) sx = sy = std::min(sx, sy);
    const double drawW = texture->Width() * sx, drawH = texture->Height() * sy;
    const double ox = rect.x + (rect.width - drawW) / 2, oy = rect.y + (rect.height - drawH) / 2;
    const double alpha = tint.a * Alpha();

    cairo_save(_cr);
    // This clip rounds the corners and crops what Cover lets hang over.
    RoundedRectPath(rect, radius);
    cairo_clip(_cr);
    // Contain leaves bands beside the picture; the padded edge must not fill them.
    cairo_rectangle(_cr, ox, oy, drawW, drawH);
    cairo_clip(_cr);
    if (multiply && !multiply->stops.empty()) {
        // The group keeps the multiply to the picture alone; without it the gradient would also
        // blend with what is already on the canvas.
        cairo_push_group(_cr);
        // Undone before the gradient is painted, because the gradient is given in the rect's units
        // and not in texture pixels.
        cairo_save(_cr);
        cairo_translate(_cr, ox, oy);
        cairo_scale(_cr, sx, sy);
        PaintTexture(surface, 1.0);
        cairo_restore(_cr);
        // Colours multiply where the picture is; then its alpha is scaled by the keys' alpha.
        cairo_pattern_t* colour = MakePattern(*multiply, 1.0, true);
        cairo_set_operator(_cr, CAIRO_OPERATOR_MULTIPLY);
        cairo_set_source(_cr, colour);
        cairo_paint(_cr);
        cairo_pattern_destroy(colour);
        cairo_pattern_t* fade = MakePattern(*multiply, 1.0, false);
        // DEST_IN looks only at the source's alpha, so the colours of these stops have no effect.
        cairo_set_operator(_cr, CAIRO_OPERATOR_DEST_IN);
        cairo_set_source(_cr, fade);
        cairo_paint(_cr);
        cairo_pattern_destroy(fade);
        // Popping also restores the state from before the push, so DEST_IN does not reach the next
        // paint.
        cairo_pop_group_to_source(_cr);
        cairo_paint_with_alpha(_cr, alpha);
    } else if (!PaintScaledDown(texture, tintRgb, ox, oy, drawW, drawH, alpha)) {
        cairo_translate(_cr, ox, oy);
        cairo_scale(_cr, sx, sy);
        PaintTexture(surface, alpha);
    }
    cairo_restore(_cr);
}

// A picture shown clearly smaller than it is, unrotated, is drawn from a copy made at its
// on-screen pixel size, placed on whole pixels.
bool Painter::PaintScaledDown(const std::shared_ptr<const Texture>& texture, uint32_t tintRgb,
                              double x, double y, double w, double h, double alpha) {
    cairo_matrix_t m;
    cairo_get_matrix(_cr, &m);
    // A false return leaves the context untouched, so the caller can still draw the usual way.
    if (m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0) return false;
    const double pw = w * m.xx, ph = h * m.yy;
    // One axis at 75% or less is enough: a picture 400 pixels wide qualifies when shown 300 wide.
    if (pw > texture->Width() * 0.75 && ph > texture->Height() * 0.75) return false;
    const int iw = std::max(1, int(std::lround(pw))), ih = std::max(1, int(std::lround(ph)));
    cairo_surface_t* scaled = _textures.GetScaled(texture, tintRgb, iw, ih);
    double dx = x, dy = y;
    cairo_user_to_device(_cr, &dx, &dy);
    // The copy already has its final size. The caller's cairo_restore brings the old matrix back.
    cairo_identity_matrix(_cr);
    cairo_set_source_surface(_cr, scaled, std::round(dx), std::round(dy));
    if (alpha >= 1) {
        cairo_paint(_cr);
    } else {
        cairo_paint_with_alpha(_cr, alpha);
    }
    return true;
}

// Expects a matrix in which one unit is one texture pixel. Padding extends the edges without end,
// so the caller's clip decides where painting stops.
void Painter::PaintTexture(cairo_surface_t* surface, double alpha) {
    cairo_set_source_surface(_cr, surface, 0, 0);
    // The context owns this pattern, so it is not destroyed here. Setting a source surface makes a
    // new pattern, hence the extend and filter are set after it each time.
    cairo_pattern_t* pattern = cairo_get_source(_cr);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);  // no dark seam at the edges
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    if (alpha >= 1) {
        cairo_paint(_cr);
    } else {
        cairo_paint_with_alpha(_cr, alpha);
    }
}

// The caller must destroy the pattern. With `colour` true the stops are opaque and `alpha` is
// unused.
cairo_pattern_t* Painter::MakePattern(const LinearGradient& g, double alpha, bool colour) {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(g.x0, g.y0, g.x1, g.y1);
    for (const auto& s : g.stops) {
        if (colour) {
            cairo_pattern_add_color_stop_rgb(pattern, s.offset, s.color.r, s.color.g, s.color.b);
        } else {
            cairo_pattern_add_color_stop_rgba(pattern, s.offset, s.color.r, s.color.g, s.color.b,
                                              s.color.a * alpha);
        }
    }
    return pattern;
}

void Painter::FillLinearGradient(const PaintRect& rect, double radius,
                                 const LinearGradient& gradient) {
    if (rect.width <= 0 || rect.height <= 0 || gradient.stops.empty() || Alpha() <= 0) return;
    // Group alpha goes into the stops, since cairo_fill takes no alpha.
    cairo_pattern_t* pattern = MakePattern(gradient, Alpha(), false);
    RoundedRectPath(rect, radius);
    cairo_set_source(_cr, pattern);
    cairo_fill(_cr);
    cairo_pattern_destroy(pattern);
}

void Painter::DrawLayout(PangoLayout* layout, double x, double y, PaintColor color) {
    if (!layout || color.a * Alpha() <= 0) return;
    cairo_move_to(_cr, x, y);
    SetSource(color);
    pango_cairo_show_layout(_cr, layout);
}

// Saves the whole Cairo state, so PopClip also brings back the matrix and source in force here.
void Painter::PushClip(const PaintRect& rect, double radius) {
    cairo_save(_cr);
    RoundedRectPath(rect, radius);
    cairo_clip(_cr);
}

void Painter::PopClip() {
    cairo_restore(_cr);
}

void Painter::PushAlpha(double alpha) {
    // Stores the product, so two nested pushes of 0.5 give 0.25.
    _alpha.push_back(Alpha() * std::clamp(alpha, 0.0, 1.0));
}

void Painter::PopAlpha() {
    // The base 1.0 is never removed, so Alpha() can read the top even after an extra pop.
    if (_alpha.size() > 1) _alpha.pop_back();
}

}  // namespace engine
