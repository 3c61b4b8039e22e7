#include "engine/render/ShadowCache.h"

#include <algorithm>
#include <cmath>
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
    if (_masks.size() >= kMaxMasks) {
        cairo_surface_destroy(_masks[_order.front()]);
        _masks.erase(_order.front());
        _order.pop_front();
    }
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
    _masks[key] = mask;
    _order.push_back(key);
    return mask;
}

void ShadowCache::Draw(cairo_t* cr, int x, int y, int w, int h, int radius, int blur) {
    if (w <= 0 || h <= 0) return;
    blur = std::max(blur, 0);
    const int pad = Pad(blur);
    radius = std::clamp(radius, 0, std::min(w, h) / 2);
    // The template's straight middle must lie a blur's reach away from the corners.
    const int corner = radius + 2 * pad;
    const int side = 2 * (radius + pad) + 1;
    if (w <= side + 2 || h <= side + 2) {
        cairo_mask_surface(cr, Mask(w, h, radius, blur), x - pad, y - pad);
        return;
    }
    cairo_surface_t* mask = Mask(side, side, radius, blur);
    const int full = side + 2 * pad;  // template size including its padding
    const int outW = w + 2 * pad, outH = h + 2 * pad;
    const int ox = x - pad, oy = y - pad;
    // Slices: source span [s0, s1) maps to destination span [d0, d1) on each axis.
    const int srcCuts[4] = {0, corner, full - corner, full};
    const int dstCutsX[4] = {0, corner, outW - corner, outW};
    const int dstCutsY[4] = {0, corner, outH - corner, outH};
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const double dw = dstCutsX[col + 1] - dstCutsX[col];
            const double dh = dstCutsY[row + 1] - dstCutsY[row];
            const double sw = srcCuts[col + 1] - srcCuts[col];
            const double sh = srcCuts[row + 1] - srcCuts[row];
            if (dw <= 0 || dh <= 0) continue;
            // Pattern matrix maps destination to source space.
            cairo_matrix_t m;
            cairo_matrix_init_translate(&m, srcCuts[col], srcCuts[row]);
            cairo_matrix_scale(&m, sw / dw, sh / dh);
            cairo_matrix_translate(&m, -(ox + dstCutsX[col]), -(oy + dstCutsY[row]));
            cairo_pattern_set_matrix(pattern, &m);
            cairo_save(cr);
            cairo_rectangle(cr, ox + dstCutsX[col], oy + dstCutsY[row], dw, dh);
            cairo_clip(cr);
            cairo_mask(cr, pattern);
            cairo_restore(cr);
        }
    }
    cairo_pattern_destroy(pattern);
}

}  // namespace engine
