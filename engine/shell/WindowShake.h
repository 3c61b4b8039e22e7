#pragma once

#include <SDL.h>

#include <cstdint>

namespace engine {

// The desktop's stand-in for the phone's vibration: the window jumps side to side for a while,
// then stands where it stood before.
class WindowShake {
  public:
    // Starts or lengthens a shake of `window`.
    void Start(SDL_Window* window, double seconds);
    // Once a frame: the next jump, or back home once the time is up.
    void Step(SDL_Window* window);
    bool Active() const { return _until != 0; }
    // Where the window stands when it is not shaking (valid while Active).
    SDL_Point Home() const { return _home; }

  private:
    uint32_t _until = 0;  // SDL ticks; 0: not shaking
    SDL_Point _home{0, 0};
};

}  // namespace engine
