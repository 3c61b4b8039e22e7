#pragma once

#include <cairo.h>

#include <span>

namespace engine::puppet {

// Device pixels [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Paints an ARGB32 image surface (premultiplied) OVER the context's target under an affine
// map (source pixels -> device), bilinear, at `alpha`, inside the current clip. Pixman's general
// affine path costs about six times its scaled one, and her rotating head and hair are that
// case on most idle frames; this loop does it directly. Returns false, drawing nothing, when
// the target or the clip is not a plain image and a rectangle: the caller then paints with
// cairo.
// `covered`: device pixels something opaque paints over later; they are left alone.
// The source's rows of ink are found on its first blit and kept with it (her pictures do not
// change once drawn): a source drawn into after that must be a new surface.
bool AffineBlitOver(cairo_t* cr, cairo_surface_t* source, const cairo_matrix_t& sourceToDevice,
                    double alpha, std::span<const PixelRect> covered = {});

}  // namespace engine::puppet
