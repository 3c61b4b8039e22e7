#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

namespace engine {

// A window's size and place on the desktop (logical pixels, the top-left corner of its inside),
// as remembered from one start to the next.
struct WindowPlace {
    int x = 0, y = 0, width = 0, height = 0;
    bool placed = true;  // false: wherever the desktop puts it (centred)
    bool maximised = false;

    // What of a remembered place still makes sense on these displays (their usable bounds):
    // nothing when the size is under the minimum or larger than every display, the size alone
    // (not placed) when no display holds the top edge wide enough to grab the window by.
    static std::optional<WindowPlace> Checked(const WindowPlace& saved,
                                              const std::vector<SDL_Rect>& displays,
                                              int minimumWidth, int minimumHeight);
    // The usable bounds of every display.
    static std::vector<SDL_Rect> Displays();
};

}  // namespace engine
