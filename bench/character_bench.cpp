// The character's frame cost: the home-like screen (a full-screen picture and her) while she
// idles and blinks, against the floor of painting the full-screen picture once (BM_FrameFloor in
// frame_bench.cpp, same output size); and the cost of rasterising all her parts for a new scale.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/Backdrop.h"
#include "engine/base/Resources.h"
#include "engine/base/Texture.h"
#include "engine/puppet/Character.h"
#include "engine/puppet/CharacterView.h"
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
// changing the old pictures are drawn stretched (not timed); 0.2 s after the last change her
// parts are composed at the new scale and the parts she shows at rest (hidden poses, mouths
// and eyes wait until they show) rasterised anew, back to front, whole parts a frame up to a
// budget, each repainted when its new picture is done. Timed: every one of those frames, from
// the one where the scale settles to the last new picture on screen, so the whole cost of the
// re-render (and of those frames' drawing) counts. Counters: how many frames it took and the
// slowest of them (ms), the hitch a user could see.
void BM_CharacterScale(benchmark::State& state) {
    auto character = LoadOrSkip(state);
    if (!character) return;
    auto shell = HomeLikeShell();
    auto& node = CharacterNode(*shell);
    engine::puppet::CharacterView view(*character, node, shell->GetRenderer());
    auto& surfaces = character->Surfaces();
    auto deviceScale = [&] {
        return engine::puppet::PartSurfaces::ScaleOf(view.ModelToNode()) *
               shell->GetRenderer().Scale();
    };
    auto frame = [&] {
        character->Update(float(kFrame));
        view.Sync();
        return shell->Step(kFrame);
    };
    frame();
    bool flip = false;
    uint64_t renders = 0, frames = 0;
    double slowest = 0;
    for (auto _ : state) {
        // The window is a hair's breadth taller or shorter: a new scale, which then holds.
        flip = !flip;
        node.Size({1080, kHeight * (flip ? 0.7496f : 0.75f)});
        do {
            frame();
        } while (!surfaces.SettlesNow(deviceScale(), character->Time() + kFrame));
        const uint64_t before = surfaces.Renders();
        double total = 0;
        do {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(frame());
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            slowest = std::max(slowest, seconds);
            total += seconds;
            ++frames;
        } while (surfaces.WouldRerender(deviceScale(), character->Time() + kFrame));
        state.SetIterationTime(total);
        renders += surfaces.Renders() - before;
    }
    const double n = double(state.iterations());
    state.counters["rendersPerRescale"] = double(renders) / n;
    state.counters["framesPerRescale"] = double(frames) / n;
    state.counters["slowestFrameMs"] = slowest * 1000;
}
BENCHMARK(BM_CharacterScale)->Unit(benchmark::kMillisecond)->UseManualTime();

// The librsvg share of that re-render alone: the parts she shows at rest rasterised once for a
// new scale (near the one BM_CharacterScale uses), nothing composed or drawn. The re-render cannot
// cost less than this with her art; KELTO_PUPPET_MODEL compares another drawing of it.
void BM_CharacterRaster(benchmark::State& state) {
    auto character = LoadOrSkip(state);
    if (!character) return;
    character->Update(float(kFrame));
    auto& surfaces = character->Surfaces();
    const auto& rig = character->GetRig();
    constexpr double kScale = 0.8;
    surfaces.Prepare(rig, kScale);
    bool flip = false;
    size_t parts = 0;
    for (auto _ : state) {
        // Never the scale the shown pictures have, nor the one rasterised last time.
        flip = !flip;
        const double scale = kScale * (flip ? 0.9995 : 1.0005);
        size_t ready = 0;
        do {
            surfaces.Advance(rig, character->Pose(), scale, 0);
            ready = surfaces.TakeReady().size();
            parts += ready;
        } while (ready > 0);
    }
    state.counters["partsPerRescale"] = double(parts) / double(state.iterations());
}
BENCHMARK(BM_CharacterRaster)->Unit(benchmark::kMillisecond);

}  // namespace
