#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/base/Texture.h"

namespace engine {

// Where a picture of fixed proportions sits in an output of any shape: whole, centred and as
// large as fits. What it leaves free on two opposite sides are the bars.
class Letterbox {
  public:
    Letterbox() = default;
    // `aspect` is the picture's height over its width.
    Letterbox(int outerWidth, int outerHeight, float aspect);

    // The picture, in the output's pixels.
    const SDL_Rect& Inner() const { return _inner; }
    // The free bands beside and above or below the picture; none when it fills the output.
    std::vector<SDL_Rect> Bars() const;
    // The colour a bar takes: the one most of the picture's edge beside it has (both sides for
    // the bars beside it), so the bar goes on with the page's own background (opaque ARGB).
    uint32_t BarColour(const SDL_Rect& bar, const Texture& picture) const;

  private:
    int _outerWidth = 0, _outerHeight = 0;
    SDL_Rect _inner{0, 0, 0, 0};
};

}  // namespace engine
