// Frame cost of the UI: a frame where nothing changed against a full redraw of a busy screen,
// and that redraw against the floor of painting one full-screen picture.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "bench/Backdrop.h"
#include "engine/base/Texture.h"
#include "engine/render/Renderer.h"
#include "engine/shell/Shell.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"

namespace {

using engine::ui::Color;
using engine::ui::HAlign;
using engine::ui::Node;
using engine::ui::TextStyle;
using engine::ui::VAlign;

// The same output size as in character_bench.cpp and schedule_views_bench.cpp, whose frames are
// measured against BM_FrameFloor here: change it in all three or the ratios mean nothing.
constexpr int kWidth = 1080, kHeight = 2340;

// Computes about 2.5 million pixels (1080 * 2340) on each call, so callers build it before their
// timed loop.
std::shared_ptr<engine::Texture> Backdrop() {
    return bench::Backdrop(kWidth, kHeight);
}

// A small picture (an avatar or a weather icon), drawn smaller than it is.
std::shared_ptr<engine::Texture> Thumbnail() {
    auto t = std::make_shared<engine::Texture>(256, 256);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            // Opaque, with red growing along x and green along y. The side of 256 keeps both
            // within one byte, so no channel spills into the next: x = 255, y = 0 gives
            // 0xffff0080.
            t->Pixels()[size_t(y) * 256 + x] =
                0xff000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | 0x80;
        }
    }
    return t;
}

// Text in the face the app sets its pages in, as the engine's default face is plain.
TextStyle AppText() {
    TextStyle style;
    style.family = "Noto Sans CJK SC";
    return style;
}

// Each call gives a fresh headless shell, so the renderer's counters belong to one run of one
// benchmark.
std::unique_ptr<engine::Shell> MakeShell() {
    return std::make_unique<engine::Shell>(
        engine::ShellOptions::Parse({"--headless", "--script", "-", "--size",
                                     std::to_string(kWidth) + "x" + std::to_string(kHeight)}));
}

// A home-like page: background picture, clock, a schedule list of cards with shadows, texts,
// icons and pictures, a menu bar of icons and a toast.
Node* BuildBusyScreen(engine::ui::Canvas& canvas,
                      const std::shared_ptr<engine::Texture>& backdrop) {
    const auto thumbnail = Thumbnail();
    auto& page = canvas.Root().Add("HomePage").Stretch().Image(backdrop);
    auto& clock =
        page.Add("Time").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Pos({0, -160}).Size({900, 220});
    clock.Text("10:30",
               AppText().Size(160).Weight(engine::ui::FontWeight::Light).Align(HAlign::Center));
    page.Add("Date").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Pos({0, -380}).Size({900, 60}).Text(
        "3月5日 星期三 农历正月初六", AppText().Size(32).Align(HAlign::Center));
    for (int i = 0; i < 7; ++i) {
        auto& card = page.Add("Card")
                         .Anchor({0.5f, 1})
                         .Pivot({0.5f, 1})
                         .Pos({0, -500.f - 210 * i})
                         .Size({960, 180});
        card.Image(Color::White())
            .Radius(32)
            .Get<engine::ui::Image>()
            ->SetShadow(engine::ui::Shadow{Color::Rgba(0, 0, 0, 0.06f), {0, 6}, 18});
        card.Add("Title")
            .Stretch({140, 90}, {-40, -24})
            .Text("和小岚一起去看海 " + std::to_string(i + 1),
                  AppText().Size(42).Align(HAlign::Left, VAlign::Top));
        card.Add("Time")
            .Stretch({140, 24}, {-40, -100})
            .Text(
                "明天 09:00 · 每周重复",
                AppText().Size(32).Colour(Color::Hex("#888888")).Align(HAlign::Left, VAlign::Top));
        card.Add("Icon").Anchor({0, 0.5f}).Pivot({0, 0.5f}).Pos({40, 0}).Size({72, 72}).Icon(
            "alarm", 64, Color::Hex("#3FB8AF"));
        card.Add("Picture")
            .Anchor({1, 0.5f})
            .Pivot({1, 0.5f})
            .Pos({-40, 0})
            .Size({112, 112})
            .Image(thumbnail)
            .Radius(24);
    }
    auto& bar = page.Add("MenuBar").Anchor({0, 0}, {1, 0}).Pivot({0.5f, 0}).Size({0, 180});
    bar.Image(Color::Rgba(255, 255, 255, 0.92f));
    const char* icons[] = {"notifications", "calendar_month", "mic", "event_available", "settings"};
    for (int i = 0; i < 5; ++i) {
        bar.Add(icons[i]).Anchor({0.1f + 0.2f * i, 0.5f}).Size({120, 120}).Icon(icons[i], 64);
    }
    auto& toast =
        page.Add("MessageView").Anchor({0.5f, 0}).Pivot({0.5f, 0}).Pos({0, 320}).Size({640, 120});
    toast.Image(Color::Rgba(40, 40, 40, 0.88f)).Radius(60);
    toast.Add("Msg").Stretch().Text(
        "日程已保存，到时青岚会提醒你",
        AppText().Size(36).Colour(Color::White()).Align(HAlign::Center));
    return &clock;
}

// Nothing touches the screen between steps, so this times what a step costs when there is no
// change to show.
void BM_FrameIdle(benchmark::State& state) {
    auto shell = MakeShell();
    BuildBusyScreen(shell->GetCanvas(), Backdrop());
    shell->Step(1.0 / 60);  // the first frame draws
    for (auto _ : state) benchmark::DoNotOptimize(shell->Step(1.0 / 60));
    // A total since the shell was made, the first frame included. If idle steps draw nothing, it
    // stays at 1 however many iterations ran.
    state.counters["drawn"] = double(shell->GetRenderer().FramesDrawn());
}
BENCHMARK(BM_FrameIdle)->Unit(benchmark::kMicrosecond);

// The screen is the one BM_FrameIdle uses, with one text changed before each step; the difference
// between the two results is the price of drawing.
void BM_FrameFull(benchmark::State& state) {
    auto shell = MakeShell();
    Node* clock = BuildBusyScreen(shell->GetCanvas(), Backdrop());
    shell->Step(1.0 / 60);
    // Counts up before use, so the texts run 10:11 to 10:59, then 10:10 and round again. They are
    // always five characters long and never the same twice running, so no iteration sets the text
    // already shown.
    int minute = 0;
    for (auto _ : state) {
        // The clock ticks: the whole screen is drawn again.
        clock->Get<engine::ui::Text>()->SetText("10:" + std::to_string(10 + (++minute % 50)));
        benchmark::DoNotOptimize(shell->Step(1.0 / 60));
    }
    state.counters["drawn"] = double(shell->GetRenderer().FramesDrawn());
}
BENCHMARK(BM_FrameFull)->Unit(benchmark::kMicrosecond);

void BM_FrameFloor(benchmark::State& state) {
    auto shell = MakeShell();
    // The same picture as the busy page's background, with nothing on top, so BM_FrameFull's extra
    // time comes from the cards, texts and icons.
    shell->GetCanvas().Root().Add("Picture").Stretch().Image(Backdrop());
    shell->Step(1.0 / 60);
    // The picture itself never changes. Without the mark each step would be an idle one, and the
    // floor would be far too low.
    for (auto _ : state) {
        shell->GetCanvas().MarkChanged();  // paint the picture again
        benchmark::DoNotOptimize(shell->Step(1.0 / 60));
    }
    state.counters["drawn"] = double(shell->GetRenderer().FramesDrawn());
}
BENCHMARK(BM_FrameFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
