// The desktop companion's shape update against the drawing of one of her frames: tracing her
// outline (and bubble) out of a companion-sized frame, beside painting that frame's picture once
// (the floor of any frame that changed). The shape is traced only after a frame was drawn.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>

#include "bench/Backdrop.h"
#include "engine/base/Texture.h"
#include "engine/render/Handles.h"
#include "engine/shell/Shell.h"
#include "engine/shell/WindowShape.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"

namespace {

// Her window at the default size: 0.25 pixels a canvas unit of a 1080 x 2340 home page.
constexpr int kWidth = 270, kHeight = 585;

// A figure with her outline's kind of edges: a round head, long hair, a flared skirt, legs, and
// a speech bubble with a tail, antialiased.
engine::Texture Silhouette(double sway) {
    engine::Texture frame(kWidth, kHeight);
    const engine::SurfacePtr surface = engine::SurfaceOver(frame);
    const engine::ContextPtr context(cairo_create(surface.get()));
    cairo_t* cr = context.get();
    cairo_set_source_rgba(cr, 0.2, 0.6, 0.6, 1);
    cairo_translate(cr, sway, 0);
    cairo_arc(cr, 135, 170, 38, 0, 2 * M_PI);  // head
    cairo_fill(cr);
    cairo_move_to(cr, 95, 170);  // hair down to the waist
    cairo_curve_to(cr, 80, 260, 85, 330, 100, 370);
    cairo_line_to(cr, 170, 370);
    cairo_curve_to(cr, 185, 330, 190, 260, 175, 170);
    cairo_fill(cr);
    cairo_move_to(cr, 110, 300);  // skirt
    cairo_line_to(cr, 160, 300);
    cairo_curve_to(cr, 175, 340, 185, 370, 190, 395);
    cairo_line_to(cr, 80, 395);
    cairo_curve_to(cr, 85, 370, 95, 340, 110, 300);
    cairo_fill(cr);
    cairo_rectangle(cr, 115, 395, 14, 130);  // legs
    cairo_rectangle(cr, 141, 395, 14, 130);
    cairo_fill(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);  // bubble
    cairo_new_sub_path(cr);
    cairo_arc(cr, 60, 110, 12, M_PI, 1.5 * M_PI);
    cairo_arc(cr, 210, 110, 12, 1.5 * M_PI, 2 * M_PI);
    cairo_arc(cr, 210, 126, 12, 0, 0.5 * M_PI);
    cairo_arc(cr, 60, 126, 12, 0.5 * M_PI, M_PI);
    cairo_close_path(cr);
    cairo_fill(cr);
    return frame;
}

void BM_CompanionShapeTrace(benchmark::State& state) {
    // Two poses in turn, so every trace finds a new outline, as she breathes and sways.
    const engine::Texture poses[2] = {Silhouette(0), Silhouette(1.5)};
    engine::WindowShape shape;
    size_t boxes = 0;
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(shape.Trace(poses[++i % 2]));
        boxes = shape.Boxes().size();
    }
    state.counters["boxes"] = double(boxes);
}
BENCHMARK(BM_CompanionShapeTrace)->Unit(benchmark::kMicrosecond);

// Painting one picture over her whole window: what any frame of hers that changed costs at least.
void BM_CompanionFrameFloor(benchmark::State& state) {
    engine::ShellOptions options;
    options.headless = true;
    options.width = kWidth;
    options.height = kHeight;
    engine::Shell shell(options);
    shell.GetCanvas().Root().Add("Picture").Stretch().Image(bench::Backdrop(kWidth, kHeight));
    shell.Step(1.0 / 60);
    for (auto _ : state) {
        shell.GetCanvas().MarkChanged();
        benchmark::DoNotOptimize(shell.Step(1.0 / 60));
    }
}
BENCHMARK(BM_CompanionFrameFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
