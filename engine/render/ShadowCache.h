#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <tuple>

namespace engine {

// Blurred rounded-rectangle masks for soft shadows, computed once per (size class, radius,
// blur) in device pixels. Large rectangles are drawn as nine slices of one small template, so a
// panel that grows in a tween does not blur a new mask each frame.
class ShadowCache {
  public:
    ShadowCache() = default;
    ShadowCache(const ShadowCache&) = delete;
    ShadowCache& operator=(const ShadowCache&) = delete;
    ~ShadowCache();

    // Fills the shadow of the rounded rectangle (x, y, w, h) — device pixels — with the current
    // source of `cr`, whose matrix must be the identity.
    void Draw(cairo_t* cr, int x, int y, int w, int h, int radius, int blur);

    size_t Size() const { return _masks.size(); }

  private:
    using Key = std::tuple<int, int, int, int>;  // width, height, radius, blur
    cairo_surface_t* Mask(int w, int h, int radius, int blur);

    std::map<Key, cairo_surface_t*> _masks;
    std::list<Key> _order;  // oldest first, for eviction
    static constexpr size_t kMaxMasks = 64;
};

}  // namespace engine
