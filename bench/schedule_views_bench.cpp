// The schedule page's frames against the floor of painting one full-screen picture
// (BM_FrameFloor in frame_bench.cpp, same output size): stepping to the next month over a big
// store, folded and unfolded, and one frame while a card of a crowded day is dragged.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "bench/DataFolder.h"
#include "engine/base/DataDirectory.h"
#include "engine/base/DateTime.h"
#include "engine/base/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/shell/Shell.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Node.h"
#include "src/core/GameInfo.h"
#include "src/models/ActivityData.h"
#include "src/schedule/KeltoFileSystem.h"
#include "src/views/schedule/CardCellView.h"
#include "src/views/schedule/CardScroller.h"
#include "src/views/schedule/SchedulePage.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using KeltoProject::Controllers::KeltoFileSystem;
using KeltoProject::Models::ActivityData;
using KeltoProject::Models::ActivityPtr;
using KeltoProject::Models::RepeatStatus;
using KeltoProject::UiViews::Schedule::SchedulePage;
namespace fs = std::filesystem;

constexpr int kWidth = 1080, kHeight = 2340;
constexpr double kFrame = 1.0 / 60;

DateTime Local(int y, int mo, int d, int h = 0, int mi = 0) {
    return DateTime(y, mo, d, h, mi, 0, DateTimeKind::Local);
}

// The schedule page alone on a headless shell of the floor's size, on a virtual clock at
// `now`, over a store of its own that `fill` stocks before the page opens (folded, on today).
class PageScene {
  public:
    template <class Fill>
    PageScene(const std::string& now, Fill fill) {
        static const bench::DataFolder data("kelto-bench-page");
        engine::DataDirectory::SetPath(data.path);
        fs::remove(KeltoProject::GameInfo::USER_DATA_PATH());
        shell = std::make_unique<engine::Shell>(engine::ShellOptions::Parse(
            {"--headless", "--script", "-", "--clock", "virtual", "--now", now, "--size",
             std::to_string(kWidth) + "x" + std::to_string(kHeight)}));
        store = &shell->GetScene().Add<KeltoFileSystem>();
        store->SetDurableSaves(false);
        fill(*store);
        page = &shell->GetScene().Add<SchedulePage>(shell->GetCanvas().Root());
        shell->Step(kFrame);
        page->Init();
        page->Display(true);
        Run(0.5);
    }

    void Run(double seconds) {
        for (int i = 0; i < int(seconds / kFrame + 0.5); ++i) shell->Step(kFrame);
    }
    KeltoProject::UiViews::Schedule::CardScroller& Cards() { return *page->cardScroller; }
    // The cards show exactly the items the page read for its day.
    bool CardsShowTheDay() {
        const auto& items = Cards().Items();
        const auto& day = page->ActivityDataList();
        if (items.size() != day.size()) return false;
        for (const auto& item : items) {
            if (item.activity->Deadline.Date() != page->SelectDate().Date()) return false;
        }
        return true;
    }

    std::unique_ptr<engine::Shell> shell;
    KeltoFileSystem* store = nullptr;
    SchedulePage* page = nullptr;
};

ActivityPtr Item(std::mt19937& rng, DateTime due, RepeatStatus kind) {
    static const char* const kTitles[] = {
        "开会", "和青岚一起去图书馆还书", "交房租",
        "给妈妈打电话，顺便问问周末回不回家吃饭，再把上次说的照片发过去", "晨跑 5 公里"};
    std::uniform_int_distribution<int> pick(0, 9);
    auto a = std::make_shared<ActivityData>();
    a->Name = std::string(kTitles[pick(rng) % 5]) + " " + std::to_string(pick(rng));
    a->Deadline = due;
    a->RRuleType = kind;
    a->advanceTime = 15;
    a->EventId = std::to_string(1000 + pick(rng));
    if (pick(rng) < 3) a->FinishSet.insert(a->DDLTimeStamp());
    return a;
}

// 5000 items through 2025: 80 % one-time ones, 20 % repeating ones of the three kinds.
void FillYear(KeltoFileSystem& store) {
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> day(0, 364), minute(0, 24 * 60 - 1);
    for (int i = 0; i < 5000; ++i) {
        const RepeatStatus kind =
            i % 5 != 0 ? RepeatStatus::NoRepeat : static_cast<RepeatStatus>(1 + i / 5 % 3);
        store.AddActiviy(
            Item(rng, Local(2025, 1, 1).AddDays(day(rng)).AddMinutes(minute(rng)), kind));
    }
}

// Folded on the last day of a month, next: the grid of the next month with its lunar texts and
// marks from both queries, the title, and the 1st's cards, up to the frame that shows them.
// Between steps (not timed) the page jumps to the last day of the month it reached, so the walk
// goes through every month of the year and over the year's end, again and again.
void BM_MonthSwitch(benchmark::State& state) {
    PageScene scene("2025-01-15T10:30:00", FillYear);
    int month = 1, renamed = 0;
    auto toMonthEnd = [&] {
        auto jump = std::make_shared<ActivityData>();
        jump->Deadline = Local(2025, month, DateTime::DaysInMonth(2025, month), 10, 30);
        SchedulePage::OnAddSchFinishInSchedulePage(jump);
        scene.Run(0.5);
        // The one-time items of the day ahead get titles the page has not shown yet, as on a
        // first visit; the repeating ones keep theirs, as they do from day to day.
        const DateTime next = jump->Deadline.AddDays(1);
        for (const ActivityPtr& item : scene.store->GetOneDayActivity(next)) {
            if (item->RRuleType != RepeatStatus::NoRepeat) continue;
            std::string title = item->Name.value_or("");
            if (title.starts_with("第")) title.erase(0, title.find(' ') + 1);
            item->Name = "第" + std::to_string(++renamed) + "次 " + title;
        }
    };
    toMonthEnd();
    size_t cards = 0;
    double button = 0, frame = 0;  // seconds in the button's own work and in the frame
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        scene.page->BtnForward();
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(scene.shell->Step(kFrame));
        const auto t2 = std::chrono::steady_clock::now();
        button += std::chrono::duration<double>(t1 - t0).count();
        frame += std::chrono::duration<double>(t2 - t1).count();
        state.PauseTiming();
        if (scene.page->SelectDate().Day() != 1 || !scene.CardsShowTheDay()) {
            state.SkipWithError("the frame after the step does not show the new day's cards");
            break;
        }
        cards += scene.Cards().Items().size();
        month = month % 12 + 1;
        toMonthEnd();
        state.ResumeTiming();
    }
    const double n = double(std::max<int64_t>(1, state.iterations()));
    state.counters["buttonUs"] = button * 1e6 / n;
    state.counters["frameUs"] = frame * 1e6 / n;
    state.counters["cardsOfTheDay"] = double(cards) / n;
}
BENCHMARK(BM_MonthSwitch)->Unit(benchmark::kMicrosecond);

// The same step unfolded, where the whole month shows: the grid of the next month with its
// lunar texts and marks, drawn; the cards keep the chosen day and are not rebuilt. After
// December (not timed) the page jumps back to January.
void BM_MonthSwitchUnfolded(benchmark::State& state) {
    PageScene scene("2025-01-15T10:30:00", FillYear);
    scene.page->BtnTopPullArea();
    scene.Run(0.5);
    for (auto _ : state) {
        const int expected = scene.page->Month() % 12 + 1;
        scene.page->BtnForward();
        benchmark::DoNotOptimize(scene.shell->Step(kFrame));
        state.PauseTiming();
        if (scene.page->IsCollapse() || scene.page->Month() != expected) {
            state.SkipWithError("the step did not show the next month unfolded");
            break;
        }
        if (expected == 12) {
            auto jump = std::make_shared<ActivityData>();
            jump->Deadline = Local(2025, 1, 15, 10, 30);
            SchedulePage::OnAddSchFinishInSchedulePage(jump);
            scene.Run(0.5);
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MonthSwitchUnfolded)->Unit(benchmark::kMicrosecond);

// 200 one-time items on one day, a fifth of them with a title of two lines.
void FillCrowdedDay(KeltoFileSystem& store) {
    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i) {
        store.AddActiviy(Item(rng, Local(2025, 3, 5, 6).AddMinutes(i * 5), RepeatStatus::NoRepeat));
    }
}

// A finger on a card of that day, moving sideways back and forth over the strips at about
// 700 units a second: each iteration is one move and the frame that shows it.
void BM_CardDragFrame(benchmark::State& state) {
    PageScene scene("2025-03-05T05:30:00", FillCrowdedDay);
    auto cards = scene.Cards().ActiveCards();
    if (scene.Cards().Items().size() != 200 || cards.size() < 3) {
        state.SkipWithError("the crowded day has no cards on screen");
        return;
    }
    auto& events = scene.shell->GetCanvas().Events();
    const engine::ui::Vec2 start = cards[2]->ContentCard->WorldRect().Center();
    events.PointerDown(start);
    float dx = 0, step = -12;
    auto move = [&] {
        dx += step;
        if (dx <= -360 || dx >= 0) step = -step;
        events.PointerMove({start.x + dx, start.y});
        return scene.shell->Step(kFrame);
    };
    for (int i = 0; i < 30; ++i) move();  // the drag has begun and the face follows
    if (cards[2]->FaceX() >= 0) {
        state.SkipWithError("the card's face does not follow the finger");
        return;
    }
    const auto& renderer = scene.shell->GetRenderer();
    const uint64_t drawn = renderer.FramesDrawn(), partial = renderer.PartialFramesDrawn();
    for (auto _ : state) benchmark::DoNotOptimize(move());
    const double n = double(std::max<int64_t>(1, state.iterations()));
    state.counters["drawnShare"] = double(renderer.FramesDrawn() - drawn) / n;
    state.counters["partialShare"] = double(renderer.PartialFramesDrawn() - partial) / n;
    events.PointerUp({start.x + dx, start.y});
}
BENCHMARK(BM_CardDragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
