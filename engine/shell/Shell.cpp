#include "engine/shell/Shell.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/Scene.h"
#include "engine/base/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/shell/HeadlessRunner.h"
#include "engine/shell/Script.h"
#include "engine/shell/Window.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

constexpr int kHeadlessWidth = 1080, kHeadlessHeight = 2340;

}  // namespace

Shell::Shell(ShellOptions options) : _options(std::move(options)), _pacer(_options.virtualClock) {
    if (_options.virtualClock) {
        _virtualStart = _options.now.value_or(DateTime::Now()).ToUniversalTime();
        _virtualClock = std::make_unique<VirtualClock>(_virtualStart);
        _clockScope = std::make_unique<ScopedClock>(*_virtualClock);
    }
    _pacer.IsNetworkBusy = [this] { return hooks.IsNetworkBusy && hooks.IsNetworkBusy(); };
    const int w = _options.width.value_or(kHeadlessWidth);
    const int h = _options.height.value_or(kHeadlessHeight);
    _scene = std::make_unique<Scene>();
    // Tweens move nodes first, then the UI's layout pass sees where they went.
    _scene->Add<tween::TweenRunner>();
    _ui = &_scene->Add<ui::UiSystem>(float(h) * ui::Canvas::kWidth / float(w));
    _renderer = std::make_unique<Renderer>(w, h);
    _audio = std::make_unique<audio::AudioSystem>(std::make_unique<audio::VirtualAudioBackend>());
    Resize(w, h);
    _scene->OnRender = [this] {
        // Minimised or hidden, the app runs on (timers, reminders) but draws nothing.
        if (_window && !_window->IsShowing()) return;
        _drawn = _renderer->Render(GetCanvas()) || _drawn;
    };
}

Shell::~Shell() {
    if (_window) _window->Detach();  // the canvas goes with the scene, before the window
    _scene.reset();                  // components go while the clock and window are still there
    _window.reset();
}

ui::Canvas& Shell::GetCanvas() {
    return _ui->GetCanvas();
}

void Shell::Resize(int pixelWidth, int pixelHeight) {
    Screen::SetSize(pixelWidth, pixelHeight);
    GetCanvas().FitScreen(pixelWidth, pixelHeight);
    _renderer->Resize(pixelWidth, pixelHeight);
}

bool Shell::Step(double seconds) {
    if (_virtualClock) {
        // Summed in seconds and converted once, so 60 frames of 1/60 s make exactly a second.
        _virtualElapsed += seconds;
        _virtualClock->Set(_virtualStart +
                           TimeSpan(std::llround(_virtualElapsed * TimeSpan::TicksPerSecond)));
    }
    _drawn = false;
    _scene->Frame(seconds);
    _audio->Pump(seconds);
    // Keys polled this frame have been seen; the next frame's input starts fresh.
    GetCanvas().Events().BeginInputFrame();
    return _drawn;
}

void Shell::OpenWindow() {
    if (_options.headless || _window) return;
    _window = std::make_unique<Window>(_options.width.value_or(0), _options.height.value_or(0));
    Resize(_window->PixelWidth(), _window->PixelHeight());
    _window->Attach(GetCanvas());
    _audio->SetBackend(audio::AudioSystem::OpenDevice());
}

void Shell::ShakeWindow(double seconds) {
    if (_window) _window->Shake(seconds);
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
        const auto commands = ParseScript(text.str());
        const std::filesystem::path scriptDir =
            std::filesystem::path(_options.script).parent_path();
        HeadlessRunner runner(*this, _options.snapshotDir, scriptDir);
        runner.Run(commands);
    } catch (const ScriptError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

int Shell::RunWindow() {
    OpenWindow();
    FramePacer pacer(false);
    auto last = FramePacer::SteadyNow();
    while (!_quit && !_window->QuitRequested()) {
        _window->PollEvents();
        if (_window->PixelWidth() != _renderer->Width() ||
            _window->PixelHeight() != _renderer->Height()) {
            Resize(_window->PixelWidth(), _window->PixelHeight());
        }
        // Unseen, ten frames a second are enough for timers and reminders.
        const double frame =
            _window->IsShowing() ? 1.0 / std::max(1, Application::TargetFrameRate()) : 0.1;
        pacer.BeforeFrame(frame);
        const auto now = FramePacer::SteadyNow();
        // A stall (a dragged window, a breakpoint) must not fling the app forward.
        const double dt = std::min((now - last).count(), 0.1);
        last = now;
        if (Step(dt) || _window->NeedsRepaint()) _window->Present(_renderer->Frame());
    }
    return 0;
}

int RunShell(ShellOptions options, const std::function<void(Shell&)>& buildScene) {
    try {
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
        return 2;
    }
    return RunShell(std::move(options), buildScene);
}

}  // namespace engine
