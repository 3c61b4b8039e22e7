#pragma once

#include <cstdint>

namespace engine {

// Engine time: seconds since the scene began, advanced once per frame by the scene. Routines and
// tweens wait on this, not on the wall clock.
class Time {
public:
    static double Seconds() { return _seconds; }
    static float DeltaTime() { return _deltaTime; }
    static int64_t FrameCount() { return _frameCount; }

    // Called by the scene at the start of each frame.
    static void BeginFrame(double deltaSeconds);
    // A fresh scene starts at time 0, frame 0.
    static void Reset();

private:
    static inline double _seconds = 0;
    static inline float _deltaTime = 0;
    static inline int64_t _frameCount = 0;
};

}  // namespace engine
