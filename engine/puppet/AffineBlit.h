#pragma once

#include <cairo.h>

namespace engine::puppet {

// Paints an ARGB32 image surface (premultiplied) OVER the context's target under an affine
// map (source pixels -> device), bilinear, at `alpha`, inside the current clip. Pixman's general
// affine path costs about six times its scaled one, and her rotating head and hair are that
// case on most idle frames; this loop does it directly. Returns false, drawing nothing, when
// the target or the clip is not a plain image and a rectangle: the caller then paints with
// cairo.
bool AffineBlitOver(cairo_t* cr, cairo_surface_t* source, const cairo_matrix_t& sourceToDevice,
                    double alpha);

}  // namespace engine::puppet
