// Schedule data against its floors: loading and saving the store, the day query and the lunar
// conversion. The ratios in each pair are what count.
#include <benchmark/benchmark.h>
#include <simdjson.h>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include "bench/DataFolder.h"
#include "engine/base/DataDirectory.h"
#include "engine/base/Files.h"
#include "src/core/AESCryptor.h"
#include "src/core/GameInfo.h"
#include "src/models/StoreJson.h"
#include "src/schedule/KeltoFileSystem.h"
#include "src/schedule/LunisolarCalendar.h"

namespace {

using engine::DateTime;
using KeltoProject::GameInfo;
using KeltoProject::Commons::AESCryptor;
using KeltoProject::Commons::Bytes;
using KeltoProject::Controllers::KeltoFileSystem;
using KeltoProject::Models::ActivityData;
using KeltoProject::Models::ActivityPtr;
using KeltoProject::Models::RepeatStatus;
namespace fs = std::filesystem;

// Must be the key DataFolder puts in the settings: BM_StoreLoad_Floor opens the store's own file
// with it.
constexpr const char* kKey = bench::kUserDataKey;

// The benchmark's own data folder, the one the app's files go to.
void UseDataFolder() {
    // Static, so that one folder lasts until the process exits. A plain local would delete the
    // store's file as soon as this function returned.
    static const bench::DataFolder data("kelto-bench");
    engine::DataDirectory::SetPath(data.path);
}

// Takes its random values from the caller's generator. The callers seed it with constants, so a
// change in the number or order of draws here changes all the items that follow.
ActivityPtr MakeItem(std::mt19937& rng, RepeatStatus kind) {
    auto a = std::make_shared<ActivityData>();
    std::uniform_int_distribution<int> day(0, 364), minute(0, 24 * 60 - 1), pick(0, 9);
    a->Name = "和青岚一起去图书馆还书 " + std::to_string(pick(rng));
    a->Description = pick(rng) < 3 ? "带上借书证，顺便把上周的笔记整理一下" : "";
    // Days 0 to 364 and minutes 0 to 1439 keep every deadline within 2025, up to 31 December
    // 23:59.
    a->Deadline = DateTime(2025, 1, 1).AddDays(day(rng)).AddMinutes(minute(rng));
    a->RRuleType = kind;
    a->advanceTime = 15;
    a->EventId = std::to_string(1000 + pick(rng));
    // Draws 0, 1 and 2 out of ten, so about three items in ten have an entry in FinishSet.
    if (pick(rng) < 3) a->FinishSet.insert(a->DDLTimeStamp());
    return a;
}

// 80 % one-time items over a year, 20 % repeating ones of the three kinds; saved once.
KeltoFileSystem& StoreOf(int items) {
    static std::unique_ptr<KeltoFileSystem> store;
    static int made = 0;
    // The library may call a benchmark several times to find its iteration count, so the store is
    // kept and filled only once per size. Asking for another size replaces it, and references
    // returned earlier are then dangling.
    if (store && made == items) return *store;
    UseDataFolder();
    store = std::make_unique<KeltoFileSystem>();
    store->AppLocalData = std::make_unique<KeltoProject::Models::LocalData>();
    store->SetDurableSaves(false);
    std::mt19937 rng(42);
    for (int i = 0; i < items; ++i) {
        // Every fifth item repeats, and i / 5 % 3 walks through the three kinds: item 0 gets 1,
        // item 5 gets 2, item 10 gets 3, item 15 gets 1 again.
        const RepeatStatus kind =
            i % 5 != 0 ? RepeatStatus::NoRepeat : static_cast<RepeatStatus>(1 + i / 5 % 3);
        store->AddActiviy(MakeItem(rng, kind));
    }
    // Leaves the file on disk that the load benchmarks read.
    store->Save();
    made = items;
    return *store;
}

void BM_StoreLoad_Ours(benchmark::State& state) {
    KeltoFileSystem& store = StoreOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto data = store.Load();
        benchmark::DoNotOptimize(data);
    }
    // Counts the size of the sealed file, as the floor does, so the two throughputs can be
    // compared directly.
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(fs::file_size(GameInfo::USER_DATA_PATH())));
}

// One read of the whole file: the floor should not pay for a slow reader.
std::string ReadAll(const std::string& path) {
    std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    // file_size throws if the path does not exist; the check below covers a file that cannot be
    // opened or gives fewer bytes than its size.
    std::string bytes(fs::file_size(path), '\0');
    if (!file || std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        std::abort();
    return bytes;
}

void BM_StoreLoad_Floor(benchmark::State& state) {
    // Called only so that the file exists; the store it returns is not needed.
    StoreOf(static_cast<int>(state.range(0)));
    const std::string path = GameInfo::USER_DATA_PATH();
    // A warm parser: the floor leaves out even the parser's allocation, which our load pays.
    simdjson::dom::parser parser;
    for (auto _ : state) {
        const std::string bytes = ReadAll(path);
        AESCryptor cipher(std::string_view(kKey), std::string_view(""));
        const Bytes plain = cipher.Decrypt(Bytes(bytes.begin(), bytes.end()));
        simdjson::dom::element doc;
        // By default parse copies input that has no room for simdjson's padding, so plain needs
        // none. The element points into the parser's memory and is good only until the next parse.
        // Text that was not opened properly stops the run here instead of being timed.
        if (parser.parse(reinterpret_cast<const char*>(plain.data()), plain.size()).get(doc))
            std::abort();
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(path)));
}

// Saves unchanged data again and again, so every iteration has the same work.
void BM_StoreSave_Ours(benchmark::State& state) {
    KeltoFileSystem& store = StoreOf(static_cast<int>(state.range(0)));
    for (auto _ : state) store.Save();
}

void BM_StoreSave_Floor(benchmark::State& state) {
    KeltoFileSystem& store = StoreOf(static_cast<int>(state.range(0)));
    // The conversion and the JSON text are made once, outside the timing. What remains in the loop
    // is copying the text to bytes, encrypting it and writing the file.
    store.AppLocalData->ConvertToStorage();
    const std::string json = KeltoProject::Models::StoreJson::Write(*store.AppLocalData);
    // The store's own file: the floor writes over it with the same data, sealed with the same key.
    const fs::path path = GameInfo::USER_DATA_PATH();
    for (auto _ : state) {
        AESCryptor cipher(std::string_view(kKey), std::string_view(""));
        const Bytes sealed = cipher.Encrypt(KeltoProject::Commons::ToBytes(json));
        engine::WriteFileAtomically(
            path, std::string_view(reinterpret_cast<const char*>(sealed.data()), sealed.size()),
            false);
    }
}

std::vector<ActivityPtr> DailyItems(int count) {
    std::mt19937 rng(7);
    std::vector<ActivityPtr> items;
    for (int i = 0; i < count; ++i) {
        auto a = MakeItem(rng, RepeatStatus::EveryDay);
        // Starting from 100000000000 keeps the last group at twelve digits for each item, so the
        // ids differ but all have the same length.
        a->LocalId = "0f8fad5b-d9cb-469f-a165-" + std::to_string(100000000000 + i);
        // Replaces MakeItem's random date with one well before the day BM_DayQuery_Ours asks for,
        // so each daily item has begun by then. With 1000 items the last is due at 16:39 on the
        // same 1 June.
        a->Deadline = DateTime(2024, 6, 1).AddMinutes(i);
        items.push_back(std::move(a));
    }
    return items;
}

// Every item occurs on the day asked, so every one is copied: the worst case for the query.
void BM_DayQuery_Ours(benchmark::State& state) {
    KeltoFileSystem store;
    store.AppLocalData = std::make_unique<KeltoProject::Models::LocalData>();
    // The items go straight into the list of repeating ones, past AddActiviy and without a save,
    // so only the query is at work.
    store.AppLocalData->RRuleList = DailyItems(static_cast<int>(state.range(0)));
    const DateTime day(2025, 3, 5);
    for (auto _ : state) {
        auto list = store.GetOneDayActivity(day);
        benchmark::DoNotOptimize(list);
    }
}

void BM_DayQuery_Floor(benchmark::State& state) {
    const auto items = DailyItems(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<ActivityData> copies;
        // Reserved up front, so the floor pays for one allocation of the list and the copies
        // themselves, not for regrowth.
        copies.reserve(items.size());
        for (const auto& item : items) copies.push_back(*item);
        benchmark::DoNotOptimize(copies);
    }
}

constexpr int kLunarDates = 1000;

std::vector<DateTime> LunarDates() {
    std::mt19937 rng(3);
    // Up to 72000 days after 1 March 1901, which ends at 16 April 2098. The fixed seed gives both
    // lunar benchmarks the same dates.
    std::uniform_int_distribution<int> day(0, 72000);
    std::vector<DateTime> dates;
    for (int i = 0; i < kLunarDates; ++i) dates.push_back(DateTime(1901, 3, 1).AddDays(day(rng)));
    return dates;
}

void BM_Lunar_Ours(benchmark::State& state) {
    using KeltoProject::Commons::LunisolarCalendar;
    const auto dates = LunarDates();
    for (auto _ : state) {
        for (const DateTime& d : dates) {
            const auto lunar = LunisolarCalendar::FromDateTime(d);
            // Part of the timed work because BM_Lunar_ICU also asks whether the month is a leap
            // one.
            const bool leap = lunar.month == LunisolarCalendar::GetLeapMonth(lunar.year);
            benchmark::DoNotOptimize(lunar);
            benchmark::DoNotOptimize(leap);
        }
    }
    state.SetItemsProcessed(state.iterations() * kLunarDates);
}

void BM_Lunar_ICU(benchmark::State& state) {
    UErrorCode status = U_ZERO_ERROR;
    // Made once, outside the timing. createInstance takes ownership of the time zone, so it must
    // not be deleted here.
    std::unique_ptr<icu::Calendar> chinese(
        icu::Calendar::createInstance(icu::TimeZone::createTimeZone("Asia/Shanghai"),
                                      icu::Locale("zh_CN@calendar=chinese"), status));
    std::vector<double> millis;
    for (const DateTime& d : LunarDates()) {
        // A tick is 100 ns, so 10000 make a millisecond. The four hours move midnight UTC to 04:00
        // UTC, which is noon in Shanghai: ICU then sees the intended date, well away from either
        // midnight. 1 January 1970 becomes 14400000.
        millis.push_back(static_cast<double>((d - DateTime(1970, 1, 1)).Ticks() / 10000) +
                         4 * 3600e3);
    }
    for (auto _ : state) {
        for (double ms : millis) {
            // Setting the time makes the old fields stale; the first get works out the new ones
            // and the others read them.
            chinese->setTime(ms, status);
            benchmark::DoNotOptimize(chinese->get(UCAL_EXTENDED_YEAR, status));
            benchmark::DoNotOptimize(chinese->get(UCAL_MONTH, status));
            benchmark::DoNotOptimize(chinese->get(UCAL_IS_LEAP_MONTH, status));
            benchmark::DoNotOptimize(chinese->get(UCAL_DATE, status));
        }
    }
    // ICU keeps a failure in status through later calls, so one check after the loop covers all
    // the conversions.
    if (U_FAILURE(status)) state.SkipWithError("ICU failed");
    state.SetItemsProcessed(state.iterations() * kLunarDates);
}

// The four store benchmarks share one size, so StoreOf builds a single store for them: 4000
// one-time items and 1000 repeating ones. Keep each pair's size equal, or its ratio compares
// different work.
BENCHMARK(BM_StoreLoad_Ours)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreLoad_Floor)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreSave_Ours)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreSave_Floor)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayQuery_Ours)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DayQuery_Floor)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lunar_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lunar_ICU)->Unit(benchmark::kMicrosecond);

}  // namespace
