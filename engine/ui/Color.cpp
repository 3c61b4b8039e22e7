/*
 * Parses hex colours and blends two colours channel by channel.
 */
#include "engine/ui/Color.h"

#include <cstdlib>
#include <string>

namespace engine::ui {

namespace {
// Checked first because std::stoi throws on "zz" and stops early on "1g".
bool IsHex(std::string_view s) {
    for (char c : s) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}
}  // namespace

Color Color::Hex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if ((hex.size() != 6 && hex.size() != 8) || !IsHex(hex)) return Black();
    // Two digits from index i: "80" is 128, giving about 0.502.
    auto channel = [&](size_t i) {
        return std::stoi(std::string(hex.substr(i, 2)), nullptr, 16) / 255.0f;
    };
    return {channel(0), channel(2), channel(4), hex.size() == 8 ? channel(6) : 1.0f};
}

// t is not clamped, so values outside 0..1 extrapolate.
Color Color::Lerp(Color from, Color to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

}  // namespace engine::ui
