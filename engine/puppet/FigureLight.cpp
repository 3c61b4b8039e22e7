#include "engine/puppet/FigureLight.h"

#include <cmath>

#include "engine/render/Handles.h"

namespace engine::puppet {

namespace {

// Where the figure is and its copy moved by (dx, dy) towards the light is not: the edges facing
// the light, `dx, dy` device pixels deep.
PatternPtr EdgeTowards(cairo_t* cr, cairo_pattern_t* figure, double dx, double dy) {
    cairo_push_group(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source(cr, figure);
    cairo_paint(cr);
    cairo_matrix_t moved;
    cairo_matrix_init_translate(&moved, dx, dy);
    cairo_pattern_set_matrix(figure, &moved);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_set_source(cr, figure);
    cairo_paint(cr);
    cairo_matrix_init_identity(&moved);
    cairo_pattern_set_matrix(figure, &moved);
    return PatternPtr(cairo_pop_group(cr));
}

void WholeRect(cairo_t* cr, double x0, double y0, double x1, double y1) {
    x0 = std::floor(x0), y0 = std::floor(y0);
    cairo_rectangle(cr, x0, y0, std::ceil(x1) - x0, std::ceil(y1) - y0);
}

void SetColour(cairo_t* cr, const ui::Color& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

}  // namespace

bool FigureLight::Neutral() const {
    return tint.a <= 0 && (rim.a <= 0 || rimWidth <= 0 || (rimX == 0 && rimY == 0));
}

void FigureLight::Paint(cairo_t* cr, double pixelsPerUnit, double alpha,
                        const std::function<void(cairo_t*, double)>& draw,
                        const double* within) const {
    if (Neutral()) {
        draw(cr, alpha);
        return;
    }
    const double length = std::hypot(double(rimX), double(rimY));
    const double depth = rim.a > 0 && length > 0 ? rimWidth * pixelsPerUnit : 0;
    const double dx = depth > 0 ? rimX / length * depth : 0;
    const double dy = depth > 0 ? rimY / length * depth : 0;

    cairo_matrix_t model;
    cairo_get_matrix(cr, &model);
    cairo_save(cr);
    // A repaint clipped to a part of her still sees a rim's depth of her around the clip, else
    // the clip's own edge would light up as if it were hers.
    cairo_identity_matrix(cr);
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    const double reach = std::ceil(depth) + 2;
    // Whole pixels, so the parts are still blitted straight (a fractional clip sends them
    // through cairo's slower path).
    cairo_reset_clip(cr);
    WholeRect(cr, x0 - reach, y0 - reach, x1 + reach, y1 + reach);
    cairo_clip(cr);
    if (within) {
        WholeRect(cr, within[0] - 1, within[1] - 1, within[2] + 1, within[3] + 1);
        cairo_clip(cr);
    }

    // A group's pattern maps the device as the matrix did when it was pushed: identity here.
    cairo_push_group(cr);
    cairo_set_matrix(cr, &model);
    draw(cr, 1);
    PatternPtr figure(cairo_pop_group(cr));

    const PatternPtr edge = depth > 0 ? EdgeTowards(cr, figure.get(), dx, dy) : nullptr;
    cairo_restore(cr);

    // Over the frame, where she has just been painted, each light masked by her own coverage
    // is what it would be laid over her alone.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source(cr, figure.get());
    cairo_paint_with_alpha(cr, alpha);
    if (tint.a > 0) {
        SetColour(cr, tint.WithAlpha(float(tint.a * alpha)));
        cairo_mask(cr, figure.get());
    }
    if (edge) {
        SetColour(cr, rim.WithAlpha(float(rim.a * alpha)));
        cairo_mask(cr, edge.get());
    }
    cairo_restore(cr);
}

}  // namespace engine::puppet
