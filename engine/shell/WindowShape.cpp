#include "engine/shell/WindowShape.h"

#include <algorithm>

#include "engine/base/Texture.h"

namespace engine {

bool WindowShape::Trace(const Texture& frame) {
    _scratch.clear();
    _open.clear();
    static_assert(kAlphaThreshold == 128, "the word tests below read the alpha's top bit");
    const uint32_t threshold = kAlphaThreshold << 24;
    const int width = frame.Width();
    for (int y = 0; y < frame.Height(); ++y) {
        const uint32_t* row = frame.Pixels() + size_t(y) * size_t(width);
        _runs.clear();
        int x = 0;
        while (x < width) {
            // Alpha reaches 128 exactly when the pixel's top bit is set: eight pixels at a time
            // are all clear, or all in, by one OR or AND of their words.
            while (x + 8 <= width && !((row[x] | row[x + 1] | row[x + 2] | row[x + 3] | row[x + 4] |
                                        row[x + 5] | row[x + 6] | row[x + 7]) &
                                       threshold)) {
                x += 8;
            }
            while (x < width && row[x] < threshold) ++x;
            if (x == width) break;
            const int start = x;
            while (x + 8 <= width && (row[x] & row[x + 1] & row[x + 2] & row[x + 3] & row[x + 4] &
                                      row[x + 5] & row[x + 6] & row[x + 7] & threshold)) {
                x += 8;
            }
            while (x < width && row[x] >= threshold) ++x;
            _runs.push_back(start);
            _runs.push_back(x);
        }
        // A row with exactly the previous row's runs only makes those boxes taller.
        bool same = _runs.size() == _open.size() * 2;
        for (size_t i = 0; same && i < _open.size(); ++i) {
            const Box& b = _scratch[size_t(_open[i])];
            same = b.x == _runs[2 * i] && b.x + b.width == _runs[2 * i + 1];
        }
        if (same) {
            for (int index : _open) ++_scratch[size_t(index)].height;
            continue;
        }
        _open.clear();
        for (size_t i = 0; i < _runs.size(); i += 2) {
            _open.push_back(int(_scratch.size()));
            _scratch.push_back({_runs[i], y, _runs[i + 1] - _runs[i], 1});
        }
    }
    // Boxes were opened row by row, left to right: already sorted by y, then x.
    if (_scratch == _boxes) return false;
    _boxes.swap(_scratch);
    return true;
}

WindowShape::Box WindowShape::Bounds() const {
    if (_boxes.empty()) return {};
    int x0 = _boxes.front().x, y0 = _boxes.front().y, x1 = x0, y1 = y0;
    for (const Box& b : _boxes) {
        x0 = std::min(x0, b.x);
        y0 = std::min(y0, b.y);
        x1 = std::max(x1, b.x + b.width);
        y1 = std::max(y1, b.y + b.height);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
