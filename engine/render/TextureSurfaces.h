#pragma once

#include <cairo.h>

#include <map>
#include <memory>
#include <tuple>

#include "engine/base/Texture.h"
#include "engine/render/Handles.h"

namespace engine {

// Cairo surfaces for textures: tinted copies made once per (texture, tint), and copies scaled
// down to the pixel size they are shown at (good downscaling is costly to set up on every draw,
// a copy drawn 1:1 is a plain blit). Pixels are assumed not to change in place: give the node a
// new texture instead. Sweep() drops entries whose texture is gone, and scaled copies not drawn
// since the previous sweep.
class TextureSurfaces {
  public:
    TextureSurfaces() = default;
    TextureSurfaces(const TextureSurfaces&) = delete;
    TextureSurfaces& operator=(const TextureSurfaces&) = delete;

    // A surface for the texture with its colours multiplied by (r, g, b), each 0..255.
    // Borrowed: valid until the next Sweep() after the texture is released.
    cairo_surface_t* Get(const std::shared_ptr<const Texture>& texture, uint32_t tintRgb);
    // The same, scaled to width x height pixels with a good filter.
    cairo_surface_t* GetScaled(const std::shared_ptr<const Texture>& texture, uint32_t tintRgb,
                               int width, int height);
    void Sweep();
    size_t Size() const { return _entries.size() + _scaled.size(); }

  private:
    struct Entry {
        std::weak_ptr<const Texture> texture;
        std::unique_ptr<Texture> tinted;  // empty for white: the surface shares the texture
        SurfacePtr surface;
    };
    using Key = std::pair<const Texture*, uint32_t>;
    struct ScaledEntry {
        std::weak_ptr<const Texture> texture;
        SurfacePtr surface;
        bool used = true;
    };
    using ScaledKey = std::tuple<const Texture*, uint32_t, int, int>;

    std::map<Key, Entry> _entries;
    std::map<ScaledKey, ScaledEntry> _scaled;
};

}  // namespace engine
