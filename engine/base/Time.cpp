/*
 * Advances the shared engine clock by one frame's delta, or rewinds it to zero.
 */
#include "engine/base/Time.h"

namespace engine {

void Time::BeginFrame(double deltaSeconds) {
    _seconds += deltaSeconds;
    _deltaTime = static_cast<float>(deltaSeconds);
    ++_frameCount;
}

void Time::Reset() {
    _seconds = 0;
    _deltaTime = 0;
    _frameCount = 0;
}

}  // namespace engine
