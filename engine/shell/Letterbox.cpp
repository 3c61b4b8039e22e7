#include "engine/shell/Letterbox.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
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
    // Beside the picture both bands take one colour, from both its side columns; above and
    // below, each band goes on with its own edge row.
    const bool side = bar.x + bar.w <= _inner.x || bar.x >= _inner.x + _inner.w;
    // The colour most of that edge has: a page's background, not a card that reaches the edge,
    // nor a grey between the page and a sheet over it. Shades close to each other (a gradient)
    // count together, and the commonest colour of the largest such group is taken.
    std::unordered_map<uint32_t, int> colours;
    const auto count = [&colours](uint32_t p) { ++colours[p & 0xffffffu]; };
    if (side) {
        for (int y = 0; y < h; ++y) {
            count(picture.Pixels()[size_t(y) * size_t(w)]);
            count(picture.Pixels()[size_t(y) * size_t(w) + size_t(w - 1)]);
        }
    } else {
        const size_t row = size_t(bar.y < _inner.y ? 0 : h - 1) * size_t(w);
        for (int x = 0; x < w; ++x) count(picture.Pixels()[row + size_t(x)]);
    }
    const auto shade = [](uint32_t colour) { return colour >> 3 & 0x1f1f1fu; };
    std::unordered_map<uint32_t, int> shades;
    for (const auto& [colour, n] : colours) shades[shade(colour)] += n;
    // Ties go to the smaller value, so that the choice does not hang on the map's order.
    const auto better = [](const auto& a, const auto& b) {
        return a.second > b.second || (a.second == b.second && a.first < b.first);
    };
    std::pair<uint32_t, int> group{0, 0}, pick{0, 0};
    for (const auto& entry : shades) {
        if (better(entry, group)) group = entry;
    }
    for (const auto& entry : colours) {
        if (shade(entry.first) == group.first && better(entry, pick)) pick = entry;
    }
    return 0xff000000u | pick.first;
}

}  // namespace engine
