/*
 * Resizes the display and resets its safe area to the whole screen.
 */
#include "engine/base/Screen.h"

namespace engine {

void Screen::SetSize(int width, int height) {
    _width = width;
    _height = height;
    _safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace engine
