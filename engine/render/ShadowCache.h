#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <tuple>

namespace engine {

// Blurred rounded-rectangle masks for soft shadows in device pixels, kept per (size, radius,
// blur). A large rectangle's mask is assembled from the nine slices of one small blurred
// template, so a panel that grows in a tween costs a row copy a frame, not a new blur.
class ShadowCache {
  public:
    ShadowCache() = default;
    ShadowCache(const ShadowCache&) = delete;
    ShadowCache& operator=(const ShadowCache&) = delete;
    ~ShadowCache();

    // An opaque rounded rectangle drawn over the shadow next: what it covers is not painted.
    struct HiddenRect {
        int x = 0, y = 0, w = 0, h = 0, radius = 0;
    };

    // Fills the shadow of the rounded rectangle (x, y, w, h) — device pixels — with the current
    // source of `cr`, whose matrix must be the identity.
    void Draw(cairo_t* cr, int x, int y, int w, int h, int radius, int blur,
              const HiddenRect* hidden = nullptr);

    size_t Size() const { return _masks.size(); }

  private:
    using Key = std::tuple<int, int, int, int>;  // width, height, radius, blur
    // A rectangle blurred as it is (small sizes, and the templates).
    cairo_surface_t* Mask(int w, int h, int radius, int blur);
    // A large rectangle, assembled from its template.
    cairo_surface_t* Sized(int w, int h, int radius, int blur);
    cairo_surface_t* Assemble(int w, int h, int radius, int blur);
    cairo_surface_t* Remember(const Key& key, cairo_surface_t* mask);

    std::map<Key, cairo_surface_t*> _masks;
    std::list<Key> _order;  // oldest first, for eviction
    static constexpr size_t kMaxMasks = 64;
};

}  // namespace engine
