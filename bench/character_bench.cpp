// The character's frame cost: the home-like screen (a full-screen picture and her) while she
// idles, blinks and does an idle action, against the floor of painting the full-screen picture
// once (BM_FrameFloor in frame_bench.cpp, same output size); and what a new scale costs: the
// wall time until her crisp pictures show, the slowest main-thread frame meanwhile, and the
// rasteriser alone on one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/Backdrop.h"
#include "engine/base/Files.h"
#include "engine/base/Resources.h"
#include "engine/base/Texture.h"
#include "engine/puppet/Character.h"
#include "engine/puppet/CharacterView.h"
#include "engine/puppet/PartRasterizer.h"
#include "engine/render/Handles.h"
#include "engine/render/Renderer.h"
#include "engine/shell/Shell.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Node.h"

namespace {

constexpr int kWidth = 1080, kHeight = 2340;
constexpr double kFrame = 1.0 / 60;

// KELTO_PUPPET_MODEL picks another model folder (a fixture, while the art is being drawn).
std::filesystem::path ModelDir() {
    if (const char* dir = std::getenv("KELTO_PUPPET_MODEL")) return dir;
    return engine::Resources::Root() / "character";
}

// A headless shell whose canvas holds the same kind of opaque full-screen picture as the
// frame floor paints.
std::unique_ptr<engine::Shell> HomeLikeShell() {
    auto shell = std::make_unique<engine::Shell>(
        engine::ShellOptions::Parse({"--headless", "--script", "-", "--size",
                                     std::to_string(kWidth) + "x" + std::to_string(kHeight)}));
    shell->GetCanvas()
        .Root()
        .Add("BackGroundFilter")
        .Stretch()
        .Image(bench::Backdrop(kWidth, kHeight));
    return shell;
}

// Her node: three quarters of the screen tall, feet near the bottom.
engine::ui::Node& CharacterNode(engine::Shell& shell) {
    return shell.GetCanvas()
        .Root()
        .Add("Character")
        .Anchor({0.5f, 0})
        .Pivot({0.5f, 0})
        .Pos({0, 60})
        .Size({1080, kHeight * 0.75f});
}

// Her model, or the benchmark skipped with the reason.
std::unique_ptr<engine::puppet::Character> LoadOrSkip(benchmark::State& state) {
    try {
        return engine::puppet::Character::Load(ModelDir());
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

// The eye-blink value as the app's blinker makes it: |sin| over ~0.31 s, every 2.5 s here.
float BlinkAt(double t) {
    const double phase = std::fmod(t, 2.5);
    const double blinkLength = M_PI / 10;
    if (phase >= blinkLength) return 0;
    return float(std::sin(phase * 10));
}

void BM_FrameCharacter(benchmark::State& state) {
    auto character = LoadOrSkip(state);
    if (!character) return;
    auto shell = HomeLikeShell();
    auto& node = CharacterNode(*shell);
    engine::puppet::CharacterView view(*character, node, shell->GetRenderer());
    double t = 0;
    auto frame = [&] {
        t += kFrame;
        character->SetBlink(BlinkAt(t));
        // One idle action over her breathing, blink and springs, again as soon as it ends.
        if (!character->GetAnimator().IsInMotion()) character->GetAnimator().SetTrigger("IdleShift");
        character->Update(float(kFrame));
        view.Sync();
        return shell->Step(kFrame);
    };
    frame();  // the first frame draws everything and rasterises her parts
    const uint64_t drawn = shell->GetRenderer().FramesDrawn();
    const uint64_t partial = shell->GetRenderer().PartialFramesDrawn();
    int64_t frames = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(frame());
        ++frames;
    }
    const auto& r = shell->GetRenderer();
    state.counters["recomposedPerFrame"] =
        double(character->Surfaces().Recompositions()) / double(frames + 1);
    state.counters["drawnShare"] = double(r.FramesDrawn() - drawn) / double(frames);
    state.counters["partialShare"] = double(r.PartialFramesDrawn() - partial) / double(frames);
}
BENCHMARK(BM_FrameCharacter)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Her re-render for a new scale once a window resize has settled. While the size keeps
// changing the old pictures are drawn stretched (not timed); 0.2 s after the last change the
// parts she shows at rest (hidden poses, mouths and eyes wait until they show) go to the worker
// threads to be rasterised anew, and each run of parts is repainted when all its new pictures
// are done. Measured: every main-thread frame from the one where the scale settles to the one
// that shows the last new picture, and the wall time over them.
struct Rescales {
    double wall = 0;     // seconds, summed over the rescales
    double slowest = 0;  // the slowest main-thread frame of one rescale, seconds
    uint64_t frames = 0, renders = 0;
};

class RescaleBench {
  public:
    explicit RescaleBench(benchmark::State& state) : _character(LoadOrSkip(state)) {
        if (!_character) return;
        _shell = HomeLikeShell();
        _node = &CharacterNode(*_shell);
        _view = std::make_unique<engine::puppet::CharacterView>(*_character, *_node,
                                                                _shell->GetRenderer());
        Frame();
    }
    explicit operator bool() const { return _character != nullptr; }

    // One rescale: the window a hair's breadth taller or shorter, a new scale that then holds.
    Rescales Once() {
        auto& surfaces = _character->Surfaces();
        _flip = !_flip;
        _node->Size({1080, kHeight * (_flip ? 0.7496f : 0.75f)});
        do {
            Frame();
        } while (!surfaces.SettlesNow(DeviceScale(), _character->Time() + kFrame));
        Rescales r;
        const uint64_t before = surfaces.Renders();
        const auto start = Clock::now();
        do {
            const auto frameStart = Clock::now();
            benchmark::DoNotOptimize(Frame());
            r.slowest = std::max(r.slowest, Seconds(Clock::now() - frameStart));
            ++r.frames;
        } while (surfaces.WouldRerender(DeviceScale(), _character->Time() + kFrame));
        r.wall = Seconds(Clock::now() - start);
        r.renders = surfaces.Renders() - before;
        return r;
    }

  private:
    using Clock = std::chrono::steady_clock;
    static double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
    double DeviceScale() const {
        return engine::puppet::PartSurfaces::ScaleOf(_view->ModelToNode()) *
               _shell->GetRenderer().Scale();
    }
    bool Frame() {
        _character->Update(float(kFrame));
        _view->Sync();
        return _shell->Step(kFrame);
    }

    std::unique_ptr<engine::puppet::Character> _character;
    std::unique_ptr<engine::Shell> _shell;
    engine::ui::Node* _node = nullptr;
    std::unique_ptr<engine::puppet::CharacterView> _view;
    bool _flip = false;
};

// Times rescales: by their wall time, or by their slowest main-thread frame.
void TimeRescales(benchmark::State& state, double Rescales::*timed) {
    RescaleBench bench(state);
    if (!bench) return;
    Rescales sum;
    double slowest = 0;
    for (auto _ : state) {
        const Rescales r = bench.Once();
        state.SetIterationTime(r.*timed);
        sum.renders += r.renders;
        sum.frames += r.frames;
        slowest = std::max(slowest, r.slowest);
    }
    const double n = double(state.iterations());
    state.counters["rendersPerRescale"] = double(sum.renders) / n;
    state.counters["framesPerRescale"] = double(sum.frames) / n;
    state.counters["slowestFrameMs"] = slowest * 1000;
}

// Wall time from the scale settling until every new picture shows.
void BM_CharacterScale(benchmark::State& state) {
    TimeRescales(state, &Rescales::wall);
}
BENCHMARK(BM_CharacterScale)->Unit(benchmark::kMillisecond)->UseManualTime();

// The slowest main-thread frame of each such rescale: the hitch a user could see.
void BM_CharacterScaleFrame(benchmark::State& state) {
    TimeRescales(state, &Rescales::slowest);
}
BENCHMARK(BM_CharacterScaleFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The rasteriser alone on one core: the parts she shows at rest rasterised once for a new
// scale (near the one the rescale uses) by librsvg on this thread, nothing composed or drawn.
// The re-render cannot cost less than this on one core with her art; KELTO_PUPPET_MODEL
// compares another drawing of it.
void BM_CharacterRaster(benchmark::State& state) {
    auto character = LoadOrSkip(state);
    if (!character) return;
    character->Update(float(kFrame));
    const auto& rig = character->GetRig();
    const auto svg = engine::ReadFileBytes(ModelDir() / rig.svg);
    engine::ErrorPtr error;
    const engine::SvgHandlePtr handle(rsvg_handle_new_from_data(
        reinterpret_cast<const guint8*>(svg.data()), svg.size(), engine::ErrorOut(error)));
    std::vector<engine::puppet::PartJob> jobs;
    for (size_t i = 0; i < rig.nodes.size(); ++i) {
        const auto& ink = character->Surfaces().Ink(i);
        const auto& pose = character->Pose().Node(i);
        if (!rig.nodes[i].draw || ink.Empty() || !pose.visible || pose.opacity <= 0) continue;
        jobs.push_back({i, rig.nodes[i].svgId, ink.x, ink.y, ink.width, ink.height, 0});
    }
    constexpr double kScale = 0.8;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        for (auto& job : jobs) {
            job.scale = kScale * (flip ? 0.9995 : 1.0005);
            benchmark::DoNotOptimize(
                engine::puppet::RasterPart(handle.get(), rig.width, rig.height, job));
        }
    }
    state.counters["partsPerRescale"] = double(jobs.size());
}
BENCHMARK(BM_CharacterRaster)->Unit(benchmark::kMillisecond);

}  // namespace
