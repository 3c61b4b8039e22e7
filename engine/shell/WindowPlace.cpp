/*
 * Decides whether a remembered window size and place can be used on the displays there are now.
 * Checked tests the size first, then the top edge, and hands back an adjusted copy; Displays lists
 * usable bounds in the form Checked takes.
 */
#include "engine/shell/WindowPlace.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

// How much of the top edge must lie on a display for the window to be found and dragged.
constexpr int64_t kGrabWidth = 100, kTitleHeight = 32;

bool Fits(const WindowPlace& p, const SDL_Rect& d) {
    return p.width <= d.w && p.height <= d.h;
}

bool TopEdgeOn(const WindowPlace& p, const SDL_Rect& d) {
    const int64_t left = std::max<int64_t>(p.x, d.x);
    // Summed in 64 bits, since a saved x plus width may overflow an int.
    const int64_t right = std::min<int64_t>(int64_t(p.x) + p.width, int64_t(d.x) + d.w);
    const int64_t y = p.y;
    // On a display spanning x 0 to 1920, a 480-wide window at x 1850 overlaps by 70, under 100,
    // and fails; at x 1800 it overlaps by 120 and passes.
    return y >= d.y && y + kTitleHeight <= int64_t(d.y) + d.h &&
           right - left >= std::min<int64_t>(kGrabWidth, p.width);
}

}  // namespace

std::optional<WindowPlace> WindowPlace::Checked(const WindowPlace& saved,
                                                const std::vector<SDL_Rect>& displays,
                                                int minimumWidth, int minimumHeight) {
    if (saved.width < minimumWidth || saved.height < minimumHeight) return std::nullopt;
    const auto fits = [&saved](const SDL_Rect& d) { return Fits(saved, d); };
    // With no displays at all, none_of is true and nothing is returned.
    if (std::none_of(displays.begin(), displays.end(), fits)) return std::nullopt;
    WindowPlace place = saved;
    const auto holds = [&saved](const SDL_Rect& d) { return TopEdgeOn(saved, d); };
    place.placed = saved.placed && std::any_of(displays.begin(), displays.end(), holds);
    return place;
}

std::vector<SDL_Rect> WindowPlace::Displays() {
    std::vector<SDL_Rect> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) displays.push_back(r);
    }
    return displays;
}

}  // namespace engine
