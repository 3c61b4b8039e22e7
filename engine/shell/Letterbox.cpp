#include "engine/shell/Letterbox.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

Letterbox::Letterbox(int outerWidth, int outerHeight, float aspect)
    : _outerWidth(std::max(outerWidth, 0)), _outerHeight(std::max(outerHeight, 0)) {
    int w = _outerWidth;
    int h = int(std::lround(float(w) * aspect));
    if (h > _outerHeight) {
        h = _outerHeight;
        w = std::min(_outerWidth, int(std::lround(float(h) / aspect)));
    }
    _inner = {(_outerWidth - w) / 2, (_outerHeight - h) / 2, w, h};
}

std::vector<SDL_Rect> Letterbox::Bars() const {
    std::vector<SDL_Rect> bars;
    const auto add = [&bars](SDL_Rect r) {
        if (r.w > 0 && r.h > 0) bars.push_back(r);
    };
    const int right = _inner.x + _inner.w, bottom = _inner.y + _inner.h;
    add({0, 0, _inner.x, _outerHeight});
    add({right, 0, _outerWidth - right, _outerHeight});
    add({_inner.x, 0, _inner.w, _inner.y});
    add({_inner.x, bottom, _inner.w, _outerHeight - bottom});
    return bars;
}

uint32_t Letterbox::BarColour(const SDL_Rect& bar, const Texture& picture) const {
    const int w = picture.Width(), h = picture.Height();
    if (w <= 0 || h <= 0) return 0xff000000u;
    // The picture's column (or row) next to the bar.
    const bool side = bar.x + bar.w <= _inner.x || bar.x >= _inner.x + _inner.w;
    const int fixed = side ? (bar.x < _inner.x ? 0 : w - 1) : (bar.y < _inner.y ? 0 : h - 1);
    const int count = side ? h : w;
    // The colour most of that edge has (a page's background, not a card that reaches the edge,
    // nor a grey between the page and a sheet over it): pixels gather by their top four bits a
    // channel, and the largest group gives its mean.
    struct Group {
        int pixels = 0;
        uint64_t r = 0, g = 0, b = 0;
    };
    std::vector<Group> groups(4096);
    const Group* most = &groups[0];
    for (int i = 0; i < count; ++i) {
        const uint32_t p = side ? picture.Pixels()[size_t(i) * size_t(w) + size_t(fixed)]
                                : picture.Pixels()[size_t(fixed) * size_t(w) + size_t(i)];
        Group& group = groups[(p >> 12 & 0xf00) | (p >> 8 & 0xf0) | (p >> 4 & 0xf)];
        ++group.pixels;
        group.r += p >> 16 & 0xff;
        group.g += p >> 8 & 0xff;
        group.b += p & 0xff;
        if (group.pixels > most->pixels) most = &group;
    }
    const uint64_t n = uint64_t(most->pixels);
    const auto mean = [n](uint64_t sum) { return uint32_t((sum + n / 2) / n); };
    return 0xff000000u | mean(most->r) << 16 | mean(most->g) << 8 | mean(most->b);
}

}  // namespace engine
