// A background at the size of a phone-shaped screen: drawn from its SVG, as on a first start,
// next to read back from the picture cache, as on every later start. Side by side in one run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/base/Resources.h"
#include "engine/render/SvgRaster.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1080, kHeight = 2340;

// The cache goes into a folder of the benchmark's own, emptied before a drawn run.
fs::path BenchCache() {
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / ("kelto-bench-cache-" + std::to_string(getpid()));
        setenv("XDG_CACHE_HOME", f.c_str(), 1);
        return f;
    }();
    return folder;
}

fs::path Dawn() {
    return engine::Resources::Root() / "backgrounds" / "dawn.svg";
}

void BM_BackgroundDrawn(benchmark::State& state) {
    const fs::path cache = BenchCache();
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(cache);
        state.ResumeTiming();
        benchmark::DoNotOptimize(engine::SvgRaster::Rasterise(Dawn(), kWidth, kHeight));
    }
}
BENCHMARK(BM_BackgroundDrawn)->Unit(benchmark::kMillisecond);

void BM_BackgroundCached(benchmark::State& state) {
    const fs::path cache = BenchCache();
    engine::SvgRaster::Rasterise(Dawn(), kWidth, kHeight);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::SvgRaster::Rasterise(Dawn(), kWidth, kHeight));
    }
    fs::remove_all(cache);
}
BENCHMARK(BM_BackgroundCached)->Unit(benchmark::kMillisecond);

}  // namespace
