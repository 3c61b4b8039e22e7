#pragma once

#include <filesystem>
#include <memory>

#include "engine/base/Texture.h"

namespace engine {

// Turns an SVG file into a texture of a given pixel size. Pictures are drawn once at the size they
// are shown at, so they stay sharp on any screen without a vector pass every frame.
class SvgRaster {
  public:
    enum class Fit {
        Exact,  // the drawing is stretched to width x height
        Cover,  // scaled evenly until it covers width x height, centred, the overflow cut off
    };
    struct Size {
        double width = 0;
        double height = 0;
    };

    SvgRaster() = delete;

    // Throws std::runtime_error naming the file and the reason (missing, not SVG, no size, a
    // pixel size of 0 or less).
    static std::shared_ptr<Texture> Rasterise(const std::filesystem::path& file, int width,
                                              int height, Fit fit = Fit::Exact);
    // The drawing's own size in user units (its viewBox, else its width and height).
    static Size IntrinsicSize(const std::filesystem::path& file);
};

}  // namespace engine
