/*
 * Owns the app's scene, canvas, renderer, audio and clock, and drives them either from a script
 * without a window or from a window's events. RunShell builds the Shell, opens the window, lets
 * the app fill the scene, then runs the loop. Both kinds of run advance through Step, which moves
 * the clock, runs a scene frame and pumps the audio. The canvas is attached to one window at a
 * time, the main one or the companion that stands in for it, and goes through Resize whenever the
 * target's pixel size changes.
 */
#include "engine/shell/Shell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/Preferences.h"
#include "engine/base/Scene.h"
#include "engine/base/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/shell/CompanionWindow.h"
#include "engine/shell/HeadlessRunner.h"
#include "engine/shell/Script.h"
#include "engine/shell/TermSignal.h"
#include "engine/shell/Window.h"
#include "engine/shell/WindowProbe.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Used where the options give no size. A windowed run starts from it too, until OpenWindow resizes
// to the real window.
constexpr int kHeadlessWidth = 1080, kHeadlessHeight = 2340;

}  // namespace

Shell::Shell(ShellOptions options) : _options(std::move(options)), _pacer(_options.virtualClock) {
    // The scoped clock goes in before the scene is built, so whatever the scene creates already
    // reads virtual time. The start is the given time, or the real one at launch.
    if (_options.virtualClock) {
        _virtualStart = _options.now.value_or(DateTime::Now()).ToUniversalTime();
        _virtualClock = std::make_unique<VirtualClock>(_virtualStart);
        _clockScope = std::make_unique<ScopedClock>(*_virtualClock);
    }
    // The hook is looked up at each call, not copied, so the app may set it after construction.
    // While unset, the network counts as idle.
    _pacer.IsNetworkBusy = [this] { return hooks.IsNetworkBusy && hooks.IsNetworkBusy(); };
    const int w = _options.width.value_or(kHeadlessWidth);
    const int h = _options.height.value_or(kHeadlessHeight);
    _scene = std::make_unique<Scene>();
    // Tweens move nodes first, then the UI's layout pass sees where they went.
    _scene->Add<tween::TweenRunner>();
    // Gives the canvas the shape of the screen: 1080 x 2340 makes it 2340 / 1080, about 2.17,
    // times as high as it is wide.
    _ui = &_scene->Add<ui::UiSystem>(float(h) * ui::Canvas::kWidth / float(w));
    _renderer = std::make_unique<Renderer>(w, h);
    _audio = std::make_unique<audio::AudioSystem>(std::make_unique<audio::VirtualAudioBackend>());
    Resize(w, h);
    _scene->OnRender = [this] {
        // Minimised or hidden, the app runs on (timers, reminders) but draws nothing.
        if (!_companion && _window && !_window->IsShowing()) return;
        // Render stands on the left of || so that it runs even when `_drawn` is already true. The
        // flag is only ever raised here; Step clears it.
        _drawn = _renderer->Render(GetCanvas()) || _drawn;
    };
}

Shell::~Shell() {
    if (_window) _window->Detach();  // the canvas goes with the scene, before the window
    if (_companion) _companion->Detach();
    _scene.reset();  // components go while the clock and window are still there
    _companion.reset();
    _window.reset();
}

ui::Canvas& Shell::GetCanvas() {
    return _ui->GetCanvas();
}

// The one place that changes the pixel size, so that the screen, canvas and renderer agree. It
// needs the UI system and the renderer to exist.
void Shell::Resize(int pixelWidth, int pixelHeight) {
    Screen::SetSize(pixelWidth, pixelHeight);
    GetCanvas().FitScreen(pixelWidth, pixelHeight);
    _renderer->Resize(pixelWidth, pixelHeight);
}

// Sets the clock from its start plus the whole sum, so rounding does not pile up. With ten million
// ticks a second, say, a frame of 1/60 s rounds to 166,667 ticks, and sixty of those would run 20
// ticks over. Without a virtual clock it does nothing.
void Shell::JumpClock(double seconds) {
    if (!_virtualClock) return;
    _virtualElapsed += seconds;
    _virtualClock->Set(_virtualStart +
                       TimeSpan(std::llround(_virtualElapsed * TimeSpan::TicksPerSecond)));
}

bool Shell::Step(double seconds) {
    // Summed in seconds and converted once, so 60 frames of 1/60 s make exactly a second.
    JumpClock(seconds);
    // Must come before the scene's frame, or a picture drawn in an earlier frame would count as
    // drawn in this one.
    _drawn = false;
    _scene->Frame(seconds);
    _audio->Pump(seconds);
    // Keys polled this frame have been seen; the next frame's input starts fresh.
    GetCanvas().Events().BeginInputFrame();
    return _drawn;
}

namespace {

// One key, so that the file never holds half of a place.
constexpr const char* kWindowPlaceKey = "WindowPlace";

// "x y width height maximised"; anything else is no place.
std::optional<WindowPlace> SavedWindowPlace() {
    std::istringstream in(Preferences::GetString(kWindowPlaceKey));
    WindowPlace place;
    int maximised = 0;
    if (!(in >> place.x >> place.y >> place.width >> place.height >> maximised)) return {};
    // A sixth word means the text is not in this form, so its first five numbers are not used
    // either.
    if (std::string rest; in >> rest) return {};
    place.maximised = maximised != 0;
    return place;
}

// Must write what SavedWindowPlace reads: five numbers in the same order, such as "100 50 800 600
// 0".
void SaveWindowPlace(const WindowPlace& place) {
    std::ostringstream out;
    out << place.x << ' ' << place.y << ' ' << place.width << ' ' << place.height << ' '
        << (place.maximised ? 1 : 0);
    Preferences::SetString(kWindowPlaceKey, out.str());
}

}  // namespace

void Shell::OpenWindow() {
    // RunShell calls this before the scene is built and RunWindow calls it again; the second call
    // ends here.
    if (_options.headless || _window) return;
    const auto saved = _options.rememberWindow ? SavedWindowPlace() : std::nullopt;
    _window = std::make_unique<Window>(_options.width.value_or(0), _options.height.value_or(0), saved,
                                       _options.startHidden);
    if (_options.rememberWindow) _window->OnPlaced = SaveWindowPlace;
    _window->OnCloseButton = [this] { return hooks.CloseToTray && hooks.CloseToTray(); };
    // The constructor could only assume a size; the window's own pixels replace it before the
    // canvas is attached.
    Resize(_window->PixelWidth(), _window->PixelHeight());
    _window->Attach(GetCanvas());
    // A headless run never gets this far, so it keeps the virtual backend.
    _audio->SetBackend(audio::AudioSystem::OpenDevice());
}

void Shell::ShowWindow() {
    // While the companion is up the main window is hidden on purpose and must not be raised.
    if (_window && !_companion) _window->Raise();
}

void Shell::ShakeWindow(double seconds) {
    if (_companion) {
        _companion->Shake(seconds);
    } else if (_window) {
        _window->Shake(seconds);
    }
}

float Shell::CompanionScale() const {
    const float text = hooks.CompanionTextSize;
    const float first = text > 0 ? kCompanionTextPixels / text : kCompanionScale;
    // The clamp covers the saved value too, so one from outside the present limits still gives a
    // usable size.
    return std::clamp(Preferences::GetFloat("CompanionScale", first), kCompanionScaleMin,
                      kCompanionScaleMax);
}

void Shell::CompanionSize(float scale, int& width, int& height) {
    width = int(std::lround(ui::Canvas::kWidth * scale));
    height = int(std::lround(GetCanvas().Height() * scale));
}

bool Shell::OpenCompanion() {
    if (_options.headless || !_window) return false;
    // Takes back a close that has been asked for but not yet done: closing and reopening between
    // two frames keeps the same companion.
    _closingCompanion = false;
    if (_companion) return true;
    const float scale = CompanionScale();
    std::optional<CompanionWindow::Point> place;
    // Half a saved place is no place: both keys must be there.
    if (Preferences::HasKey("CompanionX") && Preferences::HasKey("CompanionY")) {
        place = CompanionWindow::Point{Preferences::GetInt("CompanionX"),
                                       Preferences::GetInt("CompanionY")};
    }
    int w = 0, h = 0;
    CompanionSize(scale, w, h);
    try {
        _companion = std::make_unique<CompanionWindow>(w, h, place);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelto: %s\n", e.what());
        // Nothing has been changed yet, so after a failure the app goes on in its main window.
        return false;
    }
    _companion->OnPlaced = [](CompanionWindow::Point p) {
        Preferences::SetInt("CompanionX", p.x);
        Preferences::SetInt("CompanionY", p.y);
    };
    _companion->OnZoom = [this](int steps) { ZoomCompanion(steps); };
    _companion->popupLook = hooks.CompanionPopup;
    _companion->OnMenuRequest = [this] {
        if (_companion && hooks.CompanionMenu) _companion->ShowMenu(hooks.CompanionMenu());
    };
    // The canvas leaves the main window before it is sized for and attached to the companion.
    // EndCompanion undoes these steps.
    _window->Detach();
    _window->SetShown(false);
    // Nothing is drawn behind her: what stays clear is cut out of the window.
    _renderer->clearColor = {0, 0, 0, 0};
    Resize(w, h);
    _companion->Attach(GetCanvas());
    return true;
}

// Only marks the wish; RunWindowFrame carries it out before it next polls events. A call from one
// of the companion's own handlers thus does not destroy the window whose code is still running.
void Shell::CloseCompanion() {
    if (_companion) _closingCompanion = true;
}

void Shell::EndCompanion() {
    _closingCompanion = false;
    if (!_companion) return;
    _companion->Detach();
    _companion.reset();
    _renderer->clearColor = {0, 0, 0, 1};
    // `_window` is there, as OpenCompanion refuses to start without it.
    _window->SetShown(true);
    Resize(_window->PixelWidth(), _window->PixelHeight());
    _window->Attach(GetCanvas());
}

void Shell::ZoomCompanion(int steps) {
    const float now = CompanionScale();
    // Steps multiply, so each feels alike at any size, and -2 undoes +2 unless a limit cut it
    // short. At a limit the scale stays the same, and the return below skips the save and the
    // resize.
    const float scale = std::clamp(now * std::pow(kCompanionZoomStep, float(steps)),
                                   kCompanionScaleMin, kCompanionScaleMax);
    if (scale == now) return;
    Preferences::SetFloat("CompanionScale", scale);
    int w = 0, h = 0;
    CompanionSize(scale, w, h);
    // Only the window changes here. RunWindowFrame sees that its pixels differ from the renderer's
    // and calls Resize.
    _companion->Resize(w, h);  // remembers the place, and saves
}

int Shell::Run() {
    return _options.headless ? RunHeadless() : RunWindow();
}

int Shell::RunHeadless() {
    std::ifstream in(_options.script, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "script: cannot read %s\n", _options.script.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        // The whole script is parsed before the first command runs, so a bad last line fails the
        // run at once.
        const auto commands = ParseScript(text.str());
        const std::filesystem::path scriptDir =
            std::filesystem::path(_options.script).parent_path();
        HeadlessRunner runner(*this, _options.snapshotDir, scriptDir);
        runner.Run(commands);
    } catch (const ScriptError& e) {
        // A command cut short by the stop is no fault of the script.
        if (TermSignal::Received()) return TermSignal::ExitStatus();
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return TermSignal::Received() ? TermSignal::ExitStatus() : 0;
}

int Shell::RunWindow() {
    OpenWindow();
    while (RunWindowFrame()) {
    }
    _window->FlushPlace();
    return TermSignal::Received() ? TermSignal::ExitStatus() : 0;
}

bool Shell::RunWindowFrame() {
    if (_quit || TermSignal::Received()) return false;
    if (_closingCompanion) EndCompanion();
    if (_companion) {
        _companion->PollEvents();
        if (_companion->QuitRequested()) return false;
    } else {
        _window->PollEvents();
        if (_window->QuitRequested()) return false;
    }
    const int pw = _companion ? _companion->PixelWidth() : _window->PixelWidth();
    const int ph = _companion ? _companion->PixelHeight() : _window->PixelHeight();
    // Catches any change of size, whether from the user, a zoom or the system, before the frame is
    // drawn.
    if (pw != _renderer->Width() || ph != _renderer->Height()) Resize(pw, ph);
    const bool seen = _companion || _window->IsShowing();
    // The max keeps a frame rate of 0 or less from dividing by zero or giving a negative frame; it
    // becomes one frame a second.
    const double frame = seen ? 1.0 / std::max(1, Application::TargetFrameRate()) : kUnseenFrame;
    if (seen || !hooks.WaitUnseen) {
        _windowPacer.BeforeFrame(frame);
    } else {
        hooks.WaitUnseen(frame);
    }
    // Read after the wait, so the step includes the time spent waiting. At 60 frames a second a
    // stall of 2 s counts as 0.1 s; where `frame` itself is longer than that, `frame` is the cap.
    // The first frame has no earlier reading and takes `frame` as it is.
    const auto now = FramePacer::SteadyNow();
    // A stall (a dragged window, a breakpoint) must not fling the app forward; unseen frames
    // are long by design.
    const double dt = _lastFrame ? std::min((now - *_lastFrame).count(), std::max(0.1, frame)) : frame;
    _lastFrame = now;
    const bool drawn = Step(dt);
    if (_companion) {
        if (drawn || _companion->NeedsRepaint()) _companion->Present(_renderer->Frame());
    } else if (drawn || _window->NeedsRepaint()) {
        // Only what the frame changed goes to the display.
        const auto& box = _renderer->LastDrawn();
        const SDL_Rect changed{box.x, box.y, box.width, box.height};
        // With nothing drawn, the box would belong to an earlier frame, so a mere repaint passes
        // null instead.
        _window->Present(_renderer->Frame(), drawn ? &changed : nullptr);
    }
    if (!_companion) WindowProbe::AfterFrame(GetCanvas(), *_window);
    // The frame itself may have asked to quit; leaving now saves one more wait and poll.
    return !_quit;
}

int RunShell(ShellOptions options, const std::function<void(Shell&)>& buildScene) {
    TermSignal::Install();
    WindowProbe::Install();
    try {
        // Lives inside the try, so on an exception the shell and its windows are gone before the
        // message is printed.
        Shell shell(std::move(options));
        shell.OpenWindow();
        buildScene(shell);
        return shell.Run();
    } catch (const std::exception& e) {
        // No window to open, or the app failed to start: say so plainly.
        std::fprintf(stderr, "kelto: %s\n", e.what());
        return 1;
    }
}

int RunShell(int argc, const char* const* argv, const std::function<void(Shell&)>& buildScene) {
    ShellOptions options;
    try {
        options = ShellOptions::Parse(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "kelto", e.what());
        // 2 means a bad command line, apart from the 1 of a failed run. The options are parsed
        // before anything is installed or opened.
        return 2;
    }
    return RunShell(std::move(options), buildScene);
}

}  // namespace engine
