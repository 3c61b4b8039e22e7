/*
 * Traces a rectangle whose corners are quarter arcs, leaving the filling or clipping to the
 * caller.
 */
#include "engine/render/RoundedRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius) {
    radius = std::clamp(radius, 0.0, std::min(w, h) / 2);
    if (radius <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    cairo_new_sub_path(cr);
    // Starts at the top right and runs clockwise with y down; Cairo joins the arcs with the
    // straight sides.
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

}  // namespace engine
