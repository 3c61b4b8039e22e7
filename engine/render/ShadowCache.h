#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <tuple>

#include "engine/render/Handles.h"

namespace engine {

// Soft shadows in device pixels: blurred rounded-rectangle masks kept per (size, radius, blur),
// and coloured copies of them per colour. A large rectangle's mask is assembled from the nine
// slices of one small blurred template, so a panel that grows in a tween costs row copies a
// frame, not a new blur.
class ShadowCache {
  public:
    ShadowCache() = default;
    ShadowCache(const ShadowCache&) = delete;
    ShadowCache& operator=(const ShadowCache&) = delete;

    // An opaque rounded rectangle drawn over the shadow next: what it covers is not painted.
    struct HiddenRect {
        int x = 0, y = 0, w = 0, h = 0, radius = 0;
    };

    // Paints the shadow of the rounded rectangle (x, y, w, h) — device pixels — in a colour
    // given as 0xAARRGGBB with straight (not premultiplied) alpha. The matrix
    // of `cr` must be the identity.
    void Draw(cairo_t* cr, int x, int y, int w, int h, int radius, int blur, uint32_t argb,
              const HiddenRect* hidden = nullptr);

    size_t Size() const { return _masks.size() + _colored.size(); }

  private:
    using Key = std::tuple<int, int, int, int>;  // width, height, radius, blur
    using ColorKey = std::pair<Key, uint32_t>;
    struct Trim {
        int left, top, right, bottom;
    };

    // The surfaces handed out are the cache's: valid until it evicts them.
    // A rectangle blurred as it is (small sizes, and the templates).
    cairo_surface_t* Mask(int w, int h, int radius, int blur);
    // A large rectangle, assembled from its template.
    SurfacePtr Assemble(int w, int h, int radius, int blur);
    Key MaskFor(int w, int h, int radius, int blur, cairo_surface_t*& mask);
    cairo_surface_t* Remember(const Key& key, SurfacePtr mask);
    cairo_surface_t* Colored(const Key& maskKey, cairo_surface_t* mask, uint32_t argb);
    static Trim Visible(cairo_surface_t* colored);

    std::map<Key, SurfacePtr> _masks;
    std::list<Key> _order;  // oldest first, for eviction
    std::map<ColorKey, SurfacePtr> _colored;
    std::list<ColorKey> _coloredOrder;
    static constexpr size_t kMaxMasks = 64;
    static constexpr size_t kMaxColored = 24;
};

}  // namespace engine
