#pragma once

namespace engine {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
};

// The display the app runs on, in pixels; the shell sets the size and safe area.
class Screen {
public:
    static int Width() { return _width; }
    static int Height() { return _height; }
    static ScreenRect SafeArea() { return _safeArea; }
    static bool FullScreen() { return _fullScreen; }
    static int SleepTimeoutSeconds() { return _sleepTimeout; }

    static void SetSize(int width, int height);  // the safe area follows unless set after
    static void SetSafeArea(ScreenRect area) { _safeArea = area; }
    static void SetFullScreen(bool on) { _fullScreen = on; }
    static void SetSleepTimeoutSeconds(int seconds) { _sleepTimeout = seconds; }

private:
    static inline int _width = 1080;
    static inline int _height = 2340;
    static inline ScreenRect _safeArea{0, 0, 1080, 2340};
    static inline bool _fullScreen = true;
    static inline int _sleepTimeout = -1;
};

// Process-wide facts of the running app.
class Application {
public:
    static int TargetFrameRate() { return _targetFrameRate; }
    static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

private:
    static inline int _targetFrameRate = 30;
};

}  // namespace engine
