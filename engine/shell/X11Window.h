#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "engine/shell/WindowShape.h"

namespace engine {

// What a desktop companion needs of X11 beyond SDL: whether an X server is there at all, the
// SHAPE extension (a window only where she is drawn, so clicks beside her reach the windows
// below), and the frameless hint even where no window manager has named it yet.
class X11Window {
  public:
    // True when an X display can be opened (DISPLAY set, server answering, SHAPE present).
    static bool DisplayAvailable();
    // The id of a 32-bit TrueColor visual when a compositor runs on the default screen (the
    // screen's `_NET_WM_CM_S<n>` selection has an owner), else 0. Asked once, at a window's
    // opening: a compositor started or stopped later is seen at the next start.
    static unsigned long CompositedVisual();
    // Sets the window's input shape to the boxes, and its bounding shape too when `bounding`
    // (without a compositor the shape is all that cuts her out); false when it is no X11 window.
    // No boxes at all would make it vanish for good on some servers: a single pixel stays.
    static bool Apply(SDL_Window* window, const WindowShape& shape, bool bounding = true);
    // Asks window managers for no frame (Motif hints, decorations off).
    static bool Undecorate(SDL_Window* window);
    // For an SDL_SYSWMEVENT that is a wheel turn over the window: whether Ctrl was held then.
    // Her window never takes the keyboard's focus, so SDL's own key state does not know.
    static std::optional<bool> WheelWithControl(const SDL_Event& event, SDL_Window* window);
    // The pointer on the screen, asked of the server (SDL's global state lags without XInput2).
    static bool PointerOnScreen(SDL_Window* window, int& x, int& y);
    // The window's X id (0 when it is no X11 window), for tests and tools.
    static unsigned long WindowId(SDL_Window* window);
};

}  // namespace engine
