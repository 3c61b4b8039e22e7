#include "engine/render/ShadowCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/render/RoundedRect.h"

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

}  // namespace

cairo_surface_t* ShadowCache::Mask(int w, int h, int radius, int blur) {
    const Key key{w, h, radius, blur};
    if (auto it = _masks.find(key); it != _masks.end()) return it->second.get();
    const int pad = Pad(blur);
    SurfacePtr mask(cairo_image_surface_create(CAIRO_FORMAT_A8, w + 2 * pad, h + 2 * pad));
    {
        const ContextPtr cr(cairo_create(mask.get()));
        RoundedRectPath(cr.get(), pad, pad, w, h, radius);
        cairo_fill(cr.get());
    }
    cairo_surface_flush(mask.get());
    Blur(cairo_image_surface_get_data(mask.get()), w + 2 * pad, h + 2 * pad,
         cairo_image_surface_get_stride(mask.get()), blur / 2.0);
    cairo_surface_mark_dirty(mask.get());
    return Remember(key, std::move(mask));
}

cairo_surface_t* ShadowCache::Remember(const Key& key, SurfacePtr mask) {
    if (_masks.size() >= kMaxMasks) {
        // The template a large mask is assembled from may go too: it is remade on demand.
        _masks.erase(_order.front());
        _order.pop_front();
    }
    cairo_surface_t* kept = mask.get();
    _masks[key] = std::move(mask);
    _order.push_back(key);
    return kept;
}

// Builds the mask of a large rectangle from the small template's nine slices by copying rows:
// corners as they are, the straight middles repeated.
SurfacePtr ShadowCache::Assemble(int w, int h, int radius, int blur) {
    const int pad = Pad(blur);
    const int side = 2 * (radius + pad) + 1;
    const int corner = radius + 2 * pad;
    cairo_surface_t* tmpl = Mask(side, side, radius, blur);
    const int full = side + 2 * pad;
    const int outW = w + 2 * pad, outH = h + 2 * pad;
    SurfacePtr mask(cairo_image_surface_create(CAIRO_FORMAT_A8, outW, outH));
    cairo_surface_flush(mask.get());
    const uint8_t* src = cairo_image_surface_get_data(tmpl);
    const int srcStride = cairo_image_surface_get_stride(tmpl);
    uint8_t* dst = cairo_image_surface_get_data(mask.get());
    const int dstStride = cairo_image_surface_get_stride(mask.get());
    for (int y = 0; y < outH; ++y) {
        const int sy = y < corner ? y : (y >= outH - corner ? y - (outH - full) : corner);
        const uint8_t* in = src + sy * srcStride;
        uint8_t* out = dst + y * dstStride;
        std::memcpy(out, in, corner);
        std::memset(out + corner, in[corner], outW - 2 * corner);
        std::memcpy(out + outW - corner, in + full - corner, corner);
    }
    cairo_surface_mark_dirty(mask.get());
    return mask;
}

ShadowCache::Key ShadowCache::MaskFor(int w, int h, int radius, int blur, cairo_surface_t*& mask) {
    // The template's straight middle must lie a blur's reach away from the corners.
    const int side = 2 * (radius + Pad(blur)) + 1;
    if (w <= side + 2 || h <= side + 2) {
        mask = Mask(w, h, radius, blur);
        return {w, h, radius, blur};
    }
    const Key key{w, h, radius, -1 - blur};  // negative blur: an assembled mask
    auto it = _masks.find(key);
    mask = it != _masks.end() ? it->second.get() : Remember(key, Assemble(w, h, radius, blur));
    return key;
}

// The mask times a colour, premultiplied: painting it is a plain blend, which is cheaper than
// compositing a colour through a mask.
cairo_surface_t* ShadowCache::Colored(const Key& maskKey, cairo_surface_t* mask, uint32_t argb) {
    const ColorKey key{maskKey, argb};
    if (auto it = _colored.find(key); it != _colored.end()) return it->second.get();
    if (_colored.size() >= kMaxColored) {
        _colored.erase(_coloredOrder.front());
        _coloredOrder.pop_front();
    }
    const int w = cairo_image_surface_get_width(mask), h = cairo_image_surface_get_height(mask);
    SurfacePtr out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    cairo_surface_flush(out.get());
    const uint8_t* in = cairo_image_surface_get_data(mask);
    const int inStride = cairo_image_surface_get_stride(mask);
    uint8_t* data = cairo_image_surface_get_data(out.get());
    const int outStride = cairo_image_surface_get_stride(out.get());
    const uint32_t a = argb >> 24, r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
    uint32_t lut[256];
    for (uint32_t m = 0; m < 256; ++m) {
        const uint32_t pa = (a * m + 127) / 255;
        lut[m] = pa << 24 | ((r * pa + 127) / 255) << 16 | ((g * pa + 127) / 255) << 8 |
                 ((b * pa + 127) / 255);
    }
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = in + y * inStride;
        auto* px = reinterpret_cast<uint32_t*>(data + y * outStride);
        for (int x = 0; x < w; ++x) px[x] = lut[row[x]];
    }
    cairo_surface_mark_dirty(out.get());
    cairo_surface_t* kept = out.get();
    _colored[key] = std::move(out);
    _coloredOrder.push_back(key);
    return kept;
}

// A pixel is left as it is where the coloured shadow is fully transparent. The middle row and
// column reach furthest out, so they bound what must be painted.
ShadowCache::Trim ShadowCache::Visible(cairo_surface_t* colored) {
    const int w = cairo_image_surface_get_width(colored),
              h = cairo_image_surface_get_height(colored);
    const uint8_t* data = cairo_image_surface_get_data(colored);
    const int stride = cairo_image_surface_get_stride(colored);
    const auto at = [&](int px, int py) {
        return reinterpret_cast<const uint32_t*>(data + py * stride)[px] != 0;
    };
    Trim t{0, 0, w, h};
    while (t.left < w / 2 && !at(t.left, h / 2)) ++t.left;
    while (t.right > w / 2 && !at(t.right - 1, h / 2)) --t.right;
    while (t.top < h / 2 && !at(w / 2, t.top)) ++t.top;
    while (t.bottom > h / 2 && !at(w / 2, t.bottom - 1)) --t.bottom;
    return t;
}

void ShadowCache::Draw(cairo_t* cr, int x, int y, int w, int h, int radius, int blur, uint32_t argb,
                       const HiddenRect* hidden) {
    if (w <= 0 || h <= 0 || (argb >> 24) == 0) return;
    blur = std::max(blur, 0);
    radius = std::clamp(radius, 0, std::min(w, h) / 2);
    cairo_surface_t* mask = nullptr;
    const Key key = MaskFor(w, h, radius, blur, mask);
    cairo_surface_t* colored = Colored(key, mask, argb);
    const int mx = x - Pad(blur), my = y - Pad(blur);  // where the mask goes
    const Trim t = Visible(colored);
    const int x0 = mx + t.left, y0 = my + t.top, x1 = mx + t.right, y1 = my + t.bottom;
    if (x1 <= x0 || y1 <= y0) return;

    cairo_save(cr);
    cairo_new_path(cr);
    if (!hidden || hidden->w <= 0 || hidden->h <= 0) {
        cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    } else {
        // Around the covering rounded rectangle only: above and below it, beside its corners,
        // beside its straight sides. Pixel-aligned boxes, so Cairo clips to them as a region.
        const int cx0 = hidden->x, cy0 = hidden->y;
        const int cx1 = hidden->x + hidden->w, cy1 = hidden->y + hidden->h;
        const int r = std::clamp(hidden->radius, 0, std::min(hidden->w, hidden->h) / 2);
        const int bands[][4] = {
            {x0, y0, x1, cy0},           {x0, cy1, x1, y1},           {x0, cy0, cx0 + r, cy0 + r},
            {cx1 - r, cy0, x1, cy0 + r}, {x0, cy1 - r, cx0 + r, cy1}, {cx1 - r, cy1 - r, x1, cy1},
            {x0, cy0 + r, cx0, cy1 - r}, {cx1, cy0 + r, x1, cy1 - r},
        };
        for (const auto& band : bands) {
            const int bx0 = std::max(band[0], x0), by0 = std::max(band[1], y0);
            const int bx1 = std::min(band[2], x1), by1 = std::min(band[3], y1);
            if (bx1 > bx0 && by1 > by0) cairo_rectangle(cr, bx0, by0, bx1 - bx0, by1 - by0);
        }
    }
    cairo_clip(cr);
    cairo_set_source_surface(cr, colored, mx, my);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace engine
