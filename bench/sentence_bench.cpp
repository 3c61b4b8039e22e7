// The schedule-sentence parser runs on every keystroke of a title: 10 000 sentences of the kinds
// people say, against the floor of merely decoding them. items_per_second is sentences a second.
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/Utf32Text.h"
#include "src/sentence/SentenceParser.h"

namespace {

using KeltoProject::Sentence::SentenceParser;
using engine::Utf32Text;

constexpr int kSentences = 10'000;

// Sentences built from days, times and titles, a fixed draw so every run parses the same ones.
const std::vector<std::string>& Sentences() {
    static const std::vector<std::string> sentences = [] {
        constexpr std::array days{"", "明天", "后天", "今晚", "下周一", "周五", "3月8日", "下个月5号",
                                  "每天", "每周三", "月底", "两个小时后"};
        constexpr std::array times{"", "下午三点", "上午十点半", "八点整", "15:30", "晚上七点一刻",
                                   "中午12点", "三点四十五"};
        constexpr std::array titles{"开会", "提醒我去开会", "和小王吃饭", "交报告", "给妈妈打电话",
                                    "去医院复查，带上病历", "三点水的字帖", "十一长假计划"};
        constexpr std::array tails{"", "", "提前10分钟提醒", "不用提醒"};
        std::mt19937 rng(20250305);
        auto pick = [&rng](const auto& list) {
            return list[std::uniform_int_distribution<size_t>(0, list.size() - 1)(rng)];
        };
        std::vector<std::string> out;
        out.reserve(kSentences);
        for (int i = 0; i < kSentences; ++i) {
            out.push_back(std::string(pick(days)) + pick(times) + pick(titles) + pick(tails));
        }
        return out;
    }();
    return sentences;
}

void BM_ParseSentences(benchmark::State& state) {
    const auto& sentences = Sentences();
    const engine::DateTime now(2025, 3, 5, 10, 30, 0);
    for (auto _ : state) {
        for (const auto& sentence : sentences) {
            benchmark::DoNotOptimize(SentenceParser::Parse(sentence, now));
        }
    }
    state.SetItemsProcessed(state.iterations() * kSentences);
}
BENCHMARK(BM_ParseSentences)->Unit(benchmark::kMillisecond);

// The floor: turning the same sentences into characters, which every parse does first.
void BM_DecodeSentences(benchmark::State& state) {
    const auto& sentences = Sentences();
    for (auto _ : state) {
        for (const auto& sentence : sentences) {
            benchmark::DoNotOptimize(Utf32Text::FromUtf8(sentence));
        }
    }
    state.SetItemsProcessed(state.iterations() * kSentences);
}
BENCHMARK(BM_DecodeSentences)->Unit(benchmark::kMillisecond);

}  // namespace
