#pragma once

#include <cairo.h>

#include <functional>

#include "engine/ui/Color.h"

namespace engine::puppet {

// The light of the scene behind a figure, laid over all of her at once: a tint over every part
// (its alpha is its strength) and a thin rim of light along the edges that face the light, so
// that she sits in the picture instead of on it. The default is no light: drawn as is.
struct FigureLight {
    ui::Color tint = ui::Color::Clear();
    ui::Color rim = ui::Color::Clear();
    // Towards the light on the screen (y down); only the direction counts.
    float rimX = 0, rimY = 0;
    float rimWidth = 0;  // model units

    bool Neutral() const;
    // Paints what `draw` draws (with the context's matrix, mapping model units to the device,
    // and the opacity it is given) lit, faded by `alpha`. `pixelsPerUnit` sizes the rim.
    // `within`, the device box (x0, y0, x1, y1) the figure stays in, keeps the work to it.
    void Paint(cairo_t* cr, double pixelsPerUnit, double alpha,
               const std::function<void(cairo_t*, double)>& draw,
               const double* within = nullptr) const;

    friend bool operator==(const FigureLight&, const FigureLight&) = default;
};

}  // namespace engine::puppet
