/*
 * Moves a window left and right around a remembered position until an SDL tick deadline, then puts
 * it back.
 */
#include "engine/shell/WindowShake.h"

namespace engine {

void WindowShake::Start(SDL_Window* window, double seconds) {
    // Home is read only while idle; mid-shake it would save a displaced position.
    if (_until == 0) SDL_GetWindowPosition(window, &_home.x, &_home.y);
    _until = SDL_GetTicks() + uint32_t(seconds * 1000);
}

void WindowShake::Step(SDL_Window* window) {
    if (_until == 0) return;
    const uint32_t now = SDL_GetTicks();
    if (now >= _until) {
        SDL_SetWindowPosition(window, _home.x, _home.y);
        _until = 0;
        return;
    }
    // Side to side every 40 ms, 6 px each way.
    SDL_SetWindowPosition(window, _home.x + ((now / 40) % 2 ? 6 : -6), _home.y);
}

}  // namespace engine
