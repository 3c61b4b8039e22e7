#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/shell/FramePacer.h"
#include "engine/shell/PopupWindow.h"
#include "engine/shell/ShellOptions.h"

namespace engine {

class Renderer;
class Scene;
class ScopedClock;
class VirtualClock;
class Window;
class CompanionWindow;
namespace audio {
class AudioSystem;
}  // namespace audio
namespace ui {
class Canvas;
class UiSystem;
}  // namespace ui

// What only the app can answer. A hook left empty means the feature is not there: a script line
// that needs it fails with a clear message instead of pretending.
struct ShellHooks {
    // True while an HTTP request is in flight (virtual time then keeps to real time).
    std::function<bool()> IsNetworkBusy;
    // A message from the host activity (script: host METHOD TEXT).
    std::function<void(const std::string& method, const std::string& text)> OnHostMessage;
    // What the virtual microphone hears from now on (script: mic FILE.wav).
    std::function<void(const std::filesystem::path& wavFile)> OnMicFile;
    // True while the character plays a motion (script: wait-motion).
    std::function<bool()> IsCharacterInMotion;
    // The lines of the desktop companion's menu (right click on her).
    std::function<std::vector<PopupWindow::Line>()> CompanionMenu;
    // What the companion's menu and notes are drawn in.
    PopupLook CompanionPopup;
    // The size of the smallest text she shows on the desktop (her bubble's), in canvas units;
    // her first size there shows it at least Shell::kCompanionTextPixels tall. 0: not told.
    float CompanionTextSize = 0;
    // The window's close button: true hides the window and the app runs on; unset or false
    // ends the app.
    std::function<bool()> CloseToTray;
    // While nothing is seen, waits up to `seconds` for what may wake the app (the session
    // bus); unset, it sleeps them out.
    std::function<void(double seconds)> WaitUnseen;
};

// The app's stand-in for the phone: a scene with the UI canvas and the tween runner, a renderer,
// and either an SDL window or the headless script runner driving the frames. The shell owns the
// scene's OnRender; the app adds its components and builds its pages on GetCanvas().
//
//   int main(int argc, char** argv) {
//       return engine::RunShell(argc, argv, [](engine::Shell& shell) {
//           shell.GetScene().Add<Main>();           // the app's components
//           shell.hooks.OnHostMessage = ...;        // when a host bridge exists
//       });
//   }
class Shell {
  public:
    explicit Shell(ShellOptions options);
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;
    ~Shell();

    const ShellOptions& Options() const { return _options; }
    Scene& GetScene() { return *_scene; }
    ui::Canvas& GetCanvas();
    Renderer& GetRenderer() { return *_renderer; }
    // Silent (virtual) until the window opens the sound card; pumped after each frame.
    audio::AudioSystem& GetAudio() { return *_audio; }
    ShellHooks hooks;

    // Sets the output size in pixels: screen, canvas height and renderer follow.
    void Resize(int pixelWidth, int pixelHeight);
    // One frame of `seconds`: the virtual clock moves, the scene runs (its render step draws the
    // canvas if it changed). True when a new image was drawn.
    bool Step(double seconds);
    // The virtual clock moves on with no frame run, as the wall clock does over a machine's sleep.
    void JumpClock(double seconds);
    // Waits as the frame-pacing rule says before a frame of `seconds`.
    void Pace(double seconds) { _pacer.BeforeFrame(seconds); }

    // Opens the window (not headless); RunShell does this before the app builds its scene.
    void OpenWindow();
    // Runs the window loop or the headless script; returns the process exit code.
    int Run();
    // One turn of the window loop (events, frame, present); false once the app should end.
    bool RunWindowFrame();
    // Ends the window loop after the current frame.
    void RequestQuit() { _quit = true; }
    // The window comes up in front (shown, restored, raised); nothing headless.
    void ShowWindow();
    // Unseen, a frame runs this often: the app's timers keep to the second.
    static constexpr double kUnseenFrame = 1.0;
    // The desktop's vibration: the window shakes briefly (nothing happens headless).
    void ShakeWindow(double seconds = 0.3);
    Window* GetWindow() const { return _window.get(); }

    // The desktop companion: the canvas leaves the window for a shaped window of its own on
    // the desktop, drawn on nothing; the window hides meanwhile. False where no X11 window can
    // be opened (headless, Wayland without XWayland); then nothing changes.
    bool OpenCompanion();
    // Back to the window, after the current frame.
    void CloseCompanion();
    CompanionWindow* GetCompanion() const { return _companion.get(); }
    // Her size on the desktop in pixels a canvas unit, remembered with her place.
    // Before she has been sized by hand: kCompanionScale, or what shows her text this tall.
    static constexpr float kCompanionScale = 0.25f, kCompanionScaleMin = 0.12f,
                           kCompanionScaleMax = 0.6f, kCompanionZoomStep = 1.1f,
                           kCompanionTextPixels = 14;

  private:
    int RunWindow();
    int RunHeadless();
    void EndCompanion();
    void ZoomCompanion(int steps);
    // The remembered size (else the first one), kept within bounds.
    float CompanionScale() const;
    void CompanionSize(float scale, int& width, int& height);

    ShellOptions _options;
    std::unique_ptr<VirtualClock> _virtualClock;
    DateTime _virtualStart;
    double _virtualElapsed = 0;
    std::unique_ptr<ScopedClock> _clockScope;
    std::unique_ptr<Scene> _scene;
    ui::UiSystem* _ui = nullptr;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<Window> _window;
    std::unique_ptr<CompanionWindow> _companion;
    bool _closingCompanion = false;
    std::unique_ptr<audio::AudioSystem> _audio;
    FramePacer _pacer;
    FramePacer _windowPacer{false};
    std::optional<FramePacer::Seconds> _lastFrame;
    bool _drawn = false;
    bool _quit = false;
};

// Parses the command line, opens the window unless headless, lets the app build its scene and
// runs it. Bad options print a message and give exit code 2; a failure to start (no display,
// an exception from the app) prints it and gives 1.
int RunShell(int argc, const char* const* argv, const std::function<void(Shell&)>& buildScene);
int RunShell(ShellOptions options, const std::function<void(Shell&)>& buildScene);

}  // namespace engine
