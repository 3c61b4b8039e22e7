#include "engine/puppet/AffineBlit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::puppet {

namespace {

// Two channels at a time: 0x00RR00BB and 0x00AA00GG halves of a pixel.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {  // f in 0..256
    // The weights sum to 256, so a channel peaks at 255 * 256 = 65280 and can't carry into its
    // neighbour. Channels 100 and 200 at f = 64 give (19200 + 12800) >> 8 = 125.
    const uint32_t g = 256 - f;
    const uint32_t rb = (((a & 0xff00ff) * g + (b & 0xff00ff) * f) >> 8) & 0xff00ff;
    // This pair was shifted down before multiplying, so the product's high bytes already sit in
    // place and need only the mask.
    const uint32_t ag = (((a >> 8) & 0xff00ff) * g + ((b >> 8) & 0xff00ff) * f) & 0xff00ff00;
    return rb | ag;
}

// Multiplies all four channels by k / 256, truncating; k = 256 gives the pixel back unchanged.
inline uint32_t Scale256(uint32_t p, uint32_t k) {  // k in 0..256
    const uint32_t rb = (((p & 0xff00ff) * k) >> 8) & 0xff00ff;
    const uint32_t ag = (((p >> 8) & 0xff00ff) * k) & 0xff00ff00;
    return rb | ag;
}

// Divides by 255 without a division: with t = c * k + 128, the result is (t + (t >> 8)) >> 8. For
// c = 200 and k = 127, t is 25528, and 25528 + 99 = 25627 shifts down to 100, the rounded 99.6.
inline uint32_t Scale255(uint32_t p, uint32_t k) {  // k in 0..255, rounded division by 255
    uint32_t rb = (p & 0xff00ff) * k + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xff00ff)) >> 8) & 0xff00ff;
    uint32_t ag = ((p >> 8) & 0xff00ff) * k + 0x800080;
    ag = (ag + ((ag >> 8) & 0xff00ff)) & 0xff00ff00;
    return rb | ag;
}

// Solves lo < a + b x < hi for x, narrowing [x0, x1).
void Narrow(double a, double b, double lo, double hi, int& x0, int& x1) {
    // With no slope the value is the same for the whole row, so the range either stays as it is or
    // becomes empty.
    if (std::abs(b) < 1e-12) {
        if (a <= lo || a >= hi) x1 = x0;
        return;
    }
    // A negative slope, as in a mirrored or turned source, swaps which bound is met first.
    double e0 = (lo - a) / b, e1 = (hi - a) / b;
    if (e0 > e1) std::swap(e0, e1);
    // Clamped while still a double: a near-flat b puts the ends far beyond any int.
    const double from = x0, to = x1;
    // Rounding outward may keep a pixel too many at either end, which then samples as transparent.
    // With a = -0.5, b = 0.5 and bounds -1 and 10, the ends are -1 and 21, so [0, 100) becomes [0,
    // 22). The clamp needs x0 <= x1 on entry and keeps it so.
    x0 = int(std::clamp(std::floor(e0), from, to));
    x1 = int(std::clamp(std::ceil(e1) + 1, from, to));
}

// Per source row, the columns [first, last] holding any ink (first > last: none). Kept with
// the surface: her pictures never change once drawn.
struct InkRows {
    std::vector<int> first, last;
};

const InkRows& InkRowsOf(cairo_surface_t* source) {
    static cairo_user_data_key_t key;
    if (auto* rows = static_cast<InkRows*>(cairo_surface_get_user_data(source, &key))) return *rows;
    auto* rows = new InkRows;
    const int w = cairo_image_surface_get_width(source);
    const int h = cairo_image_surface_get_height(source);
    const uint8_t* data = cairo_image_surface_get_data(source);
    const int stride = cairo_image_surface_get_stride(source);
    rows->first.assign(size_t(h), w);
    rows->last.assign(size_t(h), -1);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        int a = 0, b = w - 1;
        while (a < w && row[a] == 0) ++a;
        while (b > a && row[b] == 0) --b;
        if (a < w) rows->first[size_t(y)] = a, rows->last[size_t(y)] = b;
    }
    cairo_surface_set_user_data(source, &key, rows,
                                [](void* p) { delete static_cast<InkRows*>(p); });
    return *rows;
}

// The steps k >= 0 from `at` (stepping by `step`) that keep it in [lo, hi], as [k0, k1).
std::pair<int64_t, int64_t> StepsWithin(int64_t at, int64_t step, int64_t lo, int64_t hi,
                                        int64_t count) {
    if (step == 0)
        return at >= lo && at <= hi ? std::pair<int64_t, int64_t>{0, count}
                                    : std::pair<int64_t, int64_t>{0, 0};
    auto floorDiv = [](int64_t a, int64_t b) {
        return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
    };
    auto ceilDiv = [&](int64_t a, int64_t b) { return -floorDiv(-a, b); };
    int64_t k0 = 0, k1 = 0;
    if (step > 0) {
        k0 = ceilDiv(lo - at, step), k1 = floorDiv(hi - at, step) + 1;
    } else {
        k0 = ceilDiv(at - hi, -step), k1 = floorDiv(at - lo, -step) + 1;
    }
    return {std::clamp<int64_t>(k0, 0, count), std::clamp<int64_t>(k1, 0, count)};
}

// Rows steeper than this (1/8 of a source row a pixel) change rows too often for the ink spans
// to pay: they are blended pixel by pixel.
constexpr int32_t kShortSpan = 1 << 13;

// Calls blend(x, u, v) for the x in [from, to) whose bilinear taps (u, v: top-left, 16.16)
// can meet ink, skipping the runs of x that sample only transparent pixels. Taken a stretch
// at a time over which the taps stay on the same two source rows.
template <typename Blend>
void BlendInked(int from, int to, int32_t u, int32_t v, int32_t du, int32_t dv, const InkRows& ink,
                int sh, const Blend& blend) {
    auto span = [&](int row, int& first, int& last) {
        if (row < 0 || row >= sh) return;
        first = std::min(first, ink.first[size_t(row)]);
        last = std::max(last, ink.last[size_t(row)]);
    };
    int64_t pu = u, pv = v;
    for (int x = from; x < to;) {
        const int64_t iy = pv >> 16;
        int64_t n = to - x;
        if (dv > 0) n = std::min(n, (((iy + 1) << 16) - pv + dv - 1) / dv);
        if (dv < 0) n = std::min(n, (pv - (iy << 16)) / -int64_t(dv) + 1);
        int first = INT32_MAX, last = -1;
        span(int(iy), first, last);
        span(int(iy) + 1, first, last);
        if (first <= last) {
            const auto [k0, k1] =
                StepsWithin(pu, du, int64_t(first - 1) << 16, (int64_t(last + 1) << 16) - 1, n);
            for (int64_t k = k0; k < k1; ++k) {
                blend(x + int(k), int32_t(pu + k * du), int32_t(pv + k * dv));
            }
        }
        x += int(n);
        pu += n * du;
        pv += n * dv;
    }
}

}  // namespace

bool AffineBlitOver(cairo_t* cr, cairo_surface_t* source, const cairo_matrix_t& sourceToDevice,
                    double alpha, std::span<const PixelRect> covered) {
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32 ||
        cairo_surface_get_type(source) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(source) != CAIRO_FORMAT_ARGB32 ||
        cairo_get_operator(cr) != CAIRO_OPERATOR_OVER) {
        return false;
    }
    cairo_matrix_t inverse = sourceToDevice;
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return true;  // nothing to see

    // The clip, in device space, must be one rectangle.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* clips = cairo_copy_clip_rectangle_list(cr);
    cairo_restore(cr);
    if (clips->status != CAIRO_STATUS_SUCCESS || clips->num_rectangles > 1) {
        cairo_rectangle_list_destroy(clips);
        return false;
    }
    double offX = 0, offY = 0;
    cairo_surface_get_device_offset(target, &offX, &offY);
    const int tw = cairo_image_surface_get_width(target);
    const int th = cairo_image_surface_get_height(target);
    // Work in target pixels: device + offset.
    int bx0 = 0, by0 = 0, bx1 = tw, by1 = th;
    if (clips->num_rectangles == 0) {
        cairo_rectangle_list_destroy(clips);
        return true;  // all clipped away
    }
    {
        const cairo_rectangle_t& r = clips->rectangles[0];
        bx0 = std::max(bx0, int(std::ceil(r.x + offX - 1e-6)));
        by0 = std::max(by0, int(std::ceil(r.y + offY - 1e-6)));
        bx1 = std::min(bx1, int(std::floor(r.x + r.width + offX + 1e-6)));
        by1 = std::min(by1, int(std::floor(r.y + r.height + offY + 1e-6)));
        // A clip off whole pixels would need coverage: leave that to cairo.
        const bool whole =
            std::abs(r.x - std::round(r.x)) < 1e-6 && std::abs(r.y - std::round(r.y)) < 1e-6 &&
            std::abs(r.width - std::round(r.width)) < 1e-6 &&
            std::abs(r.height - std::round(r.height)) < 1e-6 &&
            std::abs(offX - std::round(offX)) < 1e-6 && std::abs(offY - std::round(offY)) < 1e-6;
        cairo_rectangle_list_destroy(clips);
        if (!whole) return false;
    }
    const int sw = cairo_image_surface_get_width(source);
    const int sh = cairo_image_surface_get_height(source);
    // The destination box the source can reach.
    {
        double xs[4] = {0, double(sw), 0, double(sw)}, ys[4] = {0, 0, double(sh), double(sh)};
        double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
        for (int k = 0; k < 4; ++k) {
            cairo_matrix_transform_point(&sourceToDevice, &xs[k], &ys[k]);
            minX = std::min(minX, xs[k] + offX);
            maxX = std::max(maxX, xs[k] + offX);
            minY = std::min(minY, ys[k] + offY);
            maxY = std::max(maxY, ys[k] + offY);
        }
        bx0 = std::max(bx0, int(std::floor(minX)) - 1);
        by0 = std::max(by0, int(std::floor(minY)) - 1);
        bx1 = std::min(bx1, int(std::ceil(maxX)) + 1);
        by1 = std::min(by1, int(std::ceil(maxY)) + 1);
    }
    if (bx1 <= bx0 || by1 <= by0) return true;

    cairo_surface_flush(target);
    cairo_surface_flush(source);
    uint8_t* dst = cairo_image_surface_get_data(target);
    const int dstStride = cairo_image_surface_get_stride(target);
    const uint8_t* src = cairo_image_surface_get_data(source);
    const int srcStride = cairo_image_surface_get_stride(source);
    const uint32_t k = uint32_t(std::lround(std::clamp(alpha, 0.0, 1.0) * 256));
    if (k == 0) return true;

    constexpr double kOne = 65536.0;
    const int32_t du = int32_t(std::lround(inverse.xx * kOne));
    const int32_t dv = int32_t(std::lround(inverse.yx * kOne));
    auto fetch = [&](int x, int y) -> uint32_t {
        if (x < 0 || y < 0 || x >= sw || y >= sh) return 0;
        return reinterpret_cast<const uint32_t*>(src + size_t(y) * size_t(srcStride))[x];
    };
    auto blend = [&](uint32_t* out, int x, int32_t u, int32_t v) __attribute__((always_inline)) {
        const int ix = u >> 16, iy = v >> 16;
        const uint32_t fx = uint32_t(u >> 8) & 0xff, fy = uint32_t(v >> 8) & 0xff;
#if defined(__SSE2__)
        if (ix >= 0 && iy >= 0 && ix < sw - 1 && iy < sh - 1) {
            // The four taps as 16-bit channels: one row pair per register.
            const uint8_t* row = src + size_t(iy) * size_t(srcStride) + size_t(ix) * 4;
            const __m128i top8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row));
            const __m128i bottom8 =
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + srcStride));
            // Transparent taps (the margins, the space around a lock of hair): skip.
            if (_mm_cvtsi128_si64(_mm_or_si128(top8, bottom8)) == 0) return;
            const __m128i zero = _mm_setzero_si128();
            const __m128i top = _mm_unpacklo_epi8(top8, zero);
            const __m128i bottom = _mm_unpacklo_epi8(bottom8, zero);
            const __m128i wy1 = _mm_set1_epi16(short(fy));
            const __m128i wy0 = _mm_set1_epi16(short(256 - fy));
            __m128i vert = _mm_add_epi16(_mm_mullo_epi16(top, wy0), _mm_mullo_epi16(bottom, wy1));
            vert = _mm_srli_epi16(vert, 8);
            // Weights (256 - fx) for the left taps' lanes, fx for the right ones.
            __m128i wx = _mm_cvtsi32_si128(int((fx << 16) | (256 - fx)));
            wx = _mm_unpacklo_epi16(wx, wx);
            wx = _mm_unpacklo_epi32(wx, wx);
            __m128i h = _mm_mullo_epi16(vert, wx);
            h = _mm_add_epi16(h, _mm_srli_si128(h, 8));
            __m128i s16 = _mm_srli_epi16(h, 8);
            if (k < 256) {
                s16 = _mm_srli_epi16(_mm_mullo_epi16(s16, _mm_set1_epi16(short(k))), 8);
            }
            const uint32_t sa = uint32_t(_mm_extract_epi16(s16, 3));
            if (sa == 0xff) {
                out[x] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(s16, zero)));
            } else if (sa != 0 || _mm_movemask_epi8(_mm_cmpeq_epi16(s16, zero)) != 0xffff) {
                // OVER: source + destination * (255 - alpha) / 255, rounded.
                const __m128i d16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(out[x])), zero);
                __m128i m = _mm_add_epi16(_mm_mullo_epi16(d16, _mm_set1_epi16(short(255 - sa))),
                                          _mm_set1_epi16(128));
                m = _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_epi16(m, 8)), 8);
                out[x] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_add_epi16(s16, m), zero)));
            }
            return;
        }
#endif
        uint32_t p00, p10, p01, p11;
        if (ix >= 0 && iy >= 0 && ix < sw - 1 && iy < sh - 1) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(src + size_t(iy) * size_t(srcStride));
            const auto* next =
                reinterpret_cast<const uint32_t*>(src + size_t(iy + 1) * size_t(srcStride));
            p00 = row[ix], p10 = row[ix + 1], p01 = next[ix], p11 = next[ix + 1];
        } else {
            p00 = fetch(ix, iy), p10 = fetch(ix + 1, iy);
            p01 = fetch(ix, iy + 1), p11 = fetch(ix + 1, iy + 1);
        }
        if ((p00 | p10 | p01 | p11) == 0) return;  // transparent: nothing to add
        uint32_t s = Lerp(Lerp(p00, p10, fx), Lerp(p01, p11, fx), fy);
        if (k < 256) s = Scale256(s, k);
        const uint32_t sa = s >> 24;
        if (sa == 0xff) {
            out[x] = s;
        } else if (s != 0) {
            out[x] = s + Scale255(out[x], 255 - sa);
        }
    };
    const InkRows& ink = InkRowsOf(source);
    const int iOffX = int(std::lround(offX)), iOffY = int(std::lround(offY));
    // The covered rects this blit meets, in target pixels, top first; swept row by row.
    std::vector<PixelRect> cover;
    for (const PixelRect& c : covered) {
        const PixelRect t{c.x0 + iOffX, c.y0 + iOffY, c.x1 + iOffX, c.y1 + iOffY};
        if (t.x1 > bx0 && t.x0 < bx1 && t.y1 > by0 && t.y0 < by1) cover.push_back(t);
    }
    std::sort(cover.begin(), cover.end(),
              [](const PixelRect& a, const PixelRect& b) { return a.y0 < b.y0; });
    size_t nextCover = 0;
    std::vector<PixelRect> active;
    std::vector<std::pair<int, int>> gaps;
    for (int y = by0; y < by1; ++y) {
        std::erase_if(active, [y](const PixelRect& c) { return c.y1 <= y; });
        while (nextCover < cover.size() && cover[nextCover].y0 <= y) {
            if (cover[nextCover].y1 > y) active.push_back(cover[nextCover]);
            ++nextCover;
        }
        // Source position of the pixel centre (x + 0.5, y + 0.5), less half a pixel: the
        // top-left tap of the bilinear footprint.
        const double dy = y + 0.5 - offY;
        const double u0 = inverse.xx * (0.5 - offX) + inverse.xy * dy + inverse.x0 - 0.5;
        const double v0 = inverse.yx * (0.5 - offX) + inverse.yy * dy + inverse.y0 - 0.5;
        // Only x where the footprint touches the source: -1 < u < sw and -1 < v < sh.
        int x0 = bx0, x1 = bx1;
        Narrow(u0, inverse.xx, -1, sw, x0, x1);
        Narrow(v0, inverse.yx, -1, sh, x0, x1);
        if (x1 <= x0) continue;
        // The row's stretches that nothing opaque covers later.
        gaps.assign(1, {x0, x1});
        for (const PixelRect& c : active) {
            const int cx0 = c.x0, cx1 = c.x1;
            for (size_t g = 0; g < gaps.size(); ++g) {
                const auto [a, b] = gaps[g];
                if (cx1 <= a || cx0 >= b) continue;
                if (cx0 <= a && cx1 >= b) {
                    gaps.erase(gaps.begin() + ptrdiff_t(g--));
                } else if (cx0 <= a) {
                    gaps[g].first = cx1;
                } else if (cx1 >= b) {
                    gaps[g].second = cx0;
                } else {
                    gaps[g].second = cx0;
                    gaps.insert(gaps.begin() + ptrdiff_t(g + 1), {cx1, b});
                    ++g;
                }
            }
        }
        uint32_t* out = reinterpret_cast<uint32_t*>(dst + size_t(y) * size_t(dstStride));
        // Stepped from x0 as a whole row would be, so a covered stretch changes no other pixel.
        const int32_t rowU = int32_t(std::lround((u0 + inverse.xx * x0) * kOne));
        const int32_t rowV = int32_t(std::lround((v0 + inverse.yx * x0) * kOne));
        for (const auto& [gapStart, gapEnd] : gaps) {
            const int32_t u = rowU + (gapStart - x0) * du;
            const int32_t v = rowV + (gapStart - x0) * dv;
            if (std::abs(dv) >= kShortSpan) {
                for (int x = gapStart; x < gapEnd; ++x) {
                    blend(out, x, u + (x - gapStart) * du, v + (x - gapStart) * dv);
                }
                continue;
            }
            BlendInked(gapStart, gapEnd, u, v, du, dv, ink, sh,
                       [&](int x, int32_t pu, int32_t pv) { blend(out, x, pu, pv); });
        }
    }
    cairo_surface_mark_dirty_rectangle(target, int(bx0 - offX), int(by0 - offY), bx1 - bx0,
                                       by1 - by0);
    return true;
}

}  // namespace engine::puppet
