/*
 * Keeps colour and alpha keys as two separate sorted lists and blends between neighbouring keys to
 * answer for a position. SetKeys does the sorting, and Evaluate relies on it. Evaluate does not
 * read the offset, so a caller subtracts it from the position first.
 */
#include "engine/ui/Gradient.h"

#include <algorithm>

namespace engine::ui {

Gradient::Gradient(Node& owner) : Element(owner) {}

void Gradient::SetDirection(Direction d) {
    _direction = d;
    Changed();
}

void Gradient::SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas) {
    std::sort(colors.begin(), colors.end(),
              [](auto& a, auto& b) { return a.position < b.position; });
    std::sort(alphas.begin(), alphas.end(),
              [](auto& a, auto& b) { return a.position < b.position; });
    _colors = std::move(colors);
    _alphas = std::move(alphas);
    Changed();
}

void Gradient::SetOffset(float offset) {
    if (offset == _offset) return;
    _offset = offset;
    Changed();
}

namespace {
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, Value fallback, Get get) {
    // With no colour keys each colour channel is 1, and with no alpha keys alpha is 1, so empty
    // lists leave a multiplied image unchanged.
    if (keys.empty()) return fallback;
    if (t <= keys.front().position) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].position) {
            // Keys at 0.2 (value 1) and 0.6 (value 0) with t = 0.3 give f = 0.1 / 0.4 = 0.25, so
            // the result is 0.75.
            const float span = keys[i].position - keys[i - 1].position;
            const float f = span > 0 ? (t - keys[i - 1].position) / span : 1;
            return Value(get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * f);
        }
    }
    return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float position) const {
    const float t = std::clamp(position, 0.0f, 1.0f);
    auto channel = [&](auto member) {
        return Sample(_colors, t, 1.0f, [member](const ColorKey& k) { return k.color.*member; });
    };
    const float alpha = Sample(_alphas, t, 1.0f, [](const AlphaKey& k) { return k.alpha; });
    return {channel(&Color::r), channel(&Color::g), channel(&Color::b), alpha};
}

}  // namespace engine::ui
