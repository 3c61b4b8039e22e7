#pragma once

#include <cairo.h>

#include <map>
#include <memory>

#include "engine/base/Texture.h"

namespace engine {

// Cairo surfaces for textures, tinted copies made once per (texture, tint). An entry dies with
// its texture: Sweep() drops entries whose texture is gone.
class TextureSurfaces {
  public:
    TextureSurfaces() = default;
    TextureSurfaces(const TextureSurfaces&) = delete;
    TextureSurfaces& operator=(const TextureSurfaces&) = delete;
    ~TextureSurfaces();

    // A surface for the texture with its colours multiplied by (r, g, b), each 0..255.
    // Borrowed: valid until the next Sweep() after the texture is released.
    cairo_surface_t* Get(const std::shared_ptr<const Texture>& texture, uint32_t tintRgb);
    void Sweep();
    size_t Size() const { return _entries.size(); }

  private:
    struct Entry {
        std::weak_ptr<const Texture> texture;
        std::unique_ptr<Texture> tinted;  // empty for white: the surface shares the texture
        cairo_surface_t* surface = nullptr;
    };
    using Key = std::pair<const Texture*, uint32_t>;

    std::map<Key, Entry> _entries;
};

}  // namespace engine
