#pragma once

#include <cairo.h>

namespace engine {

// Adds a rounded rectangle to the current path of `cr`. The radius is clamped to half the
// shorter side; 0 or less gives a plain rectangle.
void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);

}  // namespace engine
