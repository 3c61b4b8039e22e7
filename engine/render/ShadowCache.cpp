#include "engine/render/ShadowCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// Spread of the blur beyond the shape: three standard deviations, sigma = blur / 2.
int Pad(int blur) {
    return (blur * 3 + 1) / 2;
}

void BoxBlurLine(const uint8_t* in, uint8_t* out, int n, int step, int radius) {
    // Running sum over a window of 2r+1 samples, zeros outside.
    int sum = 0;
    const int window = 2 * radius + 1;
    for (int i = 0; i < std::min(radius, n); ++i) sum += in[i * step];
    for (int i = 0; i < n; ++i) {
        const int add = i + radius;
        const int drop = i - radius - 1;
        if (add < n) sum += in[add * step];
        if (drop >= 0) sum -= in[drop * step];
        out[i * step] = static_cast<uint8_t>(sum / window);
    }
}

// Three box blurs approximate a Gaussian of the given sigma.
void Blur(uint8_t* data, int w, int h, int stride, double sigma) {
    if (sigma <= 0) return;
    const int radius = std::max(1, static_cast<int>(std::lround(sigma * 0.9)));
    std::vector<uint8_t> tmp(size_t(stride) * h);
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            BoxBlurLine(data + y * stride, tmp.data() + y * stride, w, 1, radius);
        for (int x = 0; x < w; ++x) BoxBlurLine(tmp.data() + x, data + x, h, stride, radius);
    }
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

}  // namespace

ShadowCache::~ShadowCache() {
    for (auto& [key, mask] : _masks) cairo_surface_destroy(mask);
}

cairo_surface_t* ShadowCache::Mask(int w, int h, int radius, int blur) {
    const Key key{w, h, radius, blur};
    if (auto it = _masks.find(key); it != _masks.end()) return it->second;
    const int pad = Pad(blur);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w + 2 * pad, h + 2 * pad);
    cairo_t* cr = cairo_create(mask);
    RoundedRect(cr, pad, pad, w, h, radius);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(mask);
    Blur(cairo_image_surface_get_data(mask), w + 2 * pad, h + 2 * pad,
         cairo_image_surface_get_stride(mask), blur / 2.0);
    cairo_surface_mark_dirty(mask);
    return Remember(key, mask);
}

cairo_surface_t* ShadowCache::Remember(const Key& key, cairo_surface_t* mask) {
    if (_masks.size() >= kMaxMasks) {
        // The template a large mask is assembled from may go too: it is remade on demand.
        cairo_surface_destroy(_masks[_order.front()]);
        _masks.erase(_order.front());
        _order.pop_front();
    }
    _masks[key] = mask;
    _order.push_back(key);
    return mask;
}

// Builds the mask of a large rectangle from the small template's nine slices by copying rows:
// corners as they are, the straight middles repeated. Drawn at identity scale, such a mask takes
// pixman's fast path, where a stretched slice would not.
cairo_surface_t* ShadowCache::Assemble(int w, int h, int radius, int blur) {
    const int pad = Pad(blur);
    const int side = 2 * (radius + pad) + 1;
    const int corner = radius + 2 * pad;
    cairo_surface_t* tmpl = Mask(side, side, radius, blur);
    const int full = side + 2 * pad;
    const int outW = w + 2 * pad, outH = h + 2 * pad;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, outW, outH);
    cairo_surface_flush(mask);
    const uint8_t* src = cairo_image_surface_get_data(tmpl);
    const int srcStride = cairo_image_surface_get_stride(tmpl);
    uint8_t* dst = cairo_image_surface_get_data(mask);
    const int dstStride = cairo_image_surface_get_stride(mask);
    for (int y = 0; y < outH; ++y) {
        const int sy = y < corner ? y : (y >= outH - corner ? y - (outH - full) : corner);
        const uint8_t* in = src + sy * srcStride;
        uint8_t* out = dst + y * dstStride;
        std::memcpy(out, in, corner);
        std::memset(out + corner, in[corner], outW - 2 * corner);
        std::memcpy(out + outW - corner, in + full - corner, corner);
    }
    cairo_surface_mark_dirty(mask);
    return mask;
}

cairo_surface_t* ShadowCache::Sized(int w, int h, int radius, int blur) {
    const Key key{w, h, radius, -1 - blur};  // negative blur: an assembled mask
    if (auto it = _masks.find(key); it != _masks.end()) return it->second;
    return Remember(key, Assemble(w, h, radius, blur));
}

void ShadowCache::Draw(cairo_t* cr, int x, int y, int w, int h, int radius, int blur,
                       const HiddenRect* hidden) {
    if (w <= 0 || h <= 0) return;
    blur = std::max(blur, 0);
    const int pad = Pad(blur);
    radius = std::clamp(radius, 0, std::min(w, h) / 2);
    // The template's straight middle must lie a blur's reach away from the corners.
    const int side = 2 * (radius + pad) + 1;
    const bool small = w <= side + 2 || h <= side + 2;
    cairo_surface_t* mask = small ? Mask(w, h, radius, blur) : Sized(w, h, radius, blur);
    const int x0 = x - pad, y0 = y - pad, x1 = x + w + pad, y1 = y + h + pad;
    if (!hidden || hidden->w <= 0 || hidden->h <= 0) {
        cairo_mask_surface(cr, mask, x0, y0);
        return;
    }
    // Paint around the covering rounded rectangle only, in box-clipped bands: above and below
    // it, beside its corners, beside its straight sides.
    const int cx0 = hidden->x, cy0 = hidden->y, cx1 = hidden->x + hidden->w,
              cy1 = hidden->y + hidden->h;
    const int r = std::clamp(hidden->radius, 0, std::min(hidden->w, hidden->h) / 2);
    const int bands[][4] = {
        {x0, y0, x1, cy0},           {x0, cy1, x1, y1},           {x0, cy0, cx0 + r, cy0 + r},
        {cx1 - r, cy0, x1, cy0 + r}, {x0, cy1 - r, cx0 + r, cy1}, {cx1 - r, cy1 - r, x1, cy1},
        {x0, cy0 + r, cx0, cy1 - r}, {cx1, cy0 + r, x1, cy1 - r},
    };
    for (const auto& band : bands) {
        const int bx0 = std::max(band[0], x0), by0 = std::max(band[1], y0);
        const int bx1 = std::min(band[2], x1), by1 = std::min(band[3], y1);
        if (bx1 <= bx0 || by1 <= by0) continue;
        cairo_save(cr);
        cairo_rectangle(cr, bx0, by0, bx1 - bx0, by1 - by0);
        cairo_clip(cr);
        cairo_mask_surface(cr, mask, x0, y0);
        cairo_restore(cr);
    }
}

}  // namespace engine
