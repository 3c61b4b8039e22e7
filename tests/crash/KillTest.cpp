// The saver is killed with SIGKILL at random moments a few hundred times; after each kill every
// file must open to a whole document holding the round before the one in progress or that
// round itself, and the next start must go on from there.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/DataDirectory.h"
#include "engine/base/Files.h"
#include "src/checkin/SignDataModel.h"
#include "src/core/GameInfo.h"
#include "src/schedule/KeltoFileSystem.h"
#include "tests/crash/CrashState.h"
#include "tests/crash/SaverProcess.h"
#include "tests/src/core/TestSupport.h"

namespace KeltoProject::Crash {
namespace {

namespace fs = std::filesystem;

// The three files as one round left them; a file that does not open whole says why.
struct Files {
    std::optional<int> store, checkin, prefs;
    std::string problem;
};

int StoreRound() {
    Controllers::KeltoFileSystem store;
    store.OpenReadOnly();
    const auto items = store.GetOneDayActivity(Day());
    std::optional<int> round;
    int ballast = 0;
    for (const auto& item : items) {
        if (const auto r = RoundOf(item->Name.value_or(""))) {
            if (round) throw std::runtime_error("two tracked items");
            round = r;
        } else if (item->Name.value_or("").starts_with("例行事项 ")) {
            ++ballast;
        }
    }
    if (!round) throw std::runtime_error("the tracked item is missing");
    if (ballast != kBallastItems) throw std::runtime_error("ballast items are missing");
    return *round;
}

int CheckinRound() {
    const auto plain = Controllers::KeltoFileSystem::ReadSealedFile(GameInfo::SIGN_DATA_PATH());
    return Models::SignDataModel::FromJson(
               std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()))
        .SignCount;
}

int PreferenceRound() {
    const auto doc =
        nlohmann::json::parse(engine::ReadFileBytes(engine::DataDirectory::Path() / "prefs.json"));
    if (doc.at("ballast").at("string").get<std::string>().size() != 2000) {
        throw std::runtime_error("ballast cut short");
    }
    return doc.at(kPreferenceKey).at("int").get<int>();
}

Files ReadBack() {
    Files files;
    const auto read = [&files](const char* name, auto how, std::optional<int>& out) {
        try {
            out = how();
        } catch (const std::exception& e) {
            files.problem += std::string(name) + ": " + e.what() + "; ";
        }
    };
    read("store", StoreRound, files.store);
    read("check-in", CheckinRound, files.checkin);
    read("preferences", PreferenceRound, files.prefs);
    return files;
}

std::vector<int> BegunRounds(const std::string& output) {
    std::vector<int> rounds;
    std::istringstream lines(output);
    std::string word;
    int round = 0;
    while (lines >> word >> round) {
        if (word == "begin") rounds.push_back(round);
    }
    return rounds;
}

size_t TemporaryFiles() {
    return TemporariesIn(engine::DataDirectory::Path()) +
           TemporariesIn(fs::path(GameInfo::TEXT_PATH()));
}

class KillTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::DataDirectory::SetPath(dir.Path());
        GameInfo::Configure(TestSettings());
    }
    void TearDown() override {
        GameInfo::Reset();
        engine::DataDirectory::SetPath(previousData);
    }

    const fs::path previousData = engine::DataDirectory::Path();
    Testing::TempDir dir;
};

TEST_F(KillTest, EveryFileHoldsTheOldOrTheNewRoundAfterAKill) {
    ASSERT_EQ(SaverProcess::Run(dir.Path(), {"--init"}), 0);
    // One start and one round, timed: kills are spread over a few of those, however slow the
    // build (a sanitizer build starts many times slower).
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(SaverProcess::Run(dir.Path(), {"--resume-once"}), 0);
    const auto oneRun = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    Files before = ReadBack();
    ASSERT_EQ(before.problem, "");
    ASSERT_EQ(before.store, 1);

    const char* runsText = std::getenv("KELTO_KILL_RUNS");
    const int runs = runsText ? std::atoi(runsText) : 300;
    std::mt19937 rng(std::random_device{}());
    // Kills land in start-up, mid-write, mid-rename and between files.
    std::uniform_int_distribution<int64_t> delayMicros(0, 3 * oneRun.count());
    int intact = 0, killedMidRound = 0;
    for (int run = 0; run < runs; ++run) {
        SaverProcess saver(dir.Path());
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        const std::string output = saver.Kill();
        const auto begun = BegunRounds(output);
        const Files after = ReadBack();
        ASSERT_EQ(after.problem, "") << "run " << run << " after " << begun.size() << " rounds";

        // A file holds the round in progress or the one before it: the last finished round, or
        // what it held before this run when the first round was in progress.
        const auto allowed = [&](std::optional<int> previous, std::optional<int> now) {
            if (begun.empty()) return now == previous;
            const int current = begun.back();
            const std::optional<int> old =
                begun.size() == 1 ? previous : std::optional<int>(current - 1);
            return now == old || now == current;
        };
        EXPECT_TRUE(allowed(before.store, after.store))
            << "run " << run << ": store at " << *after.store;
        EXPECT_TRUE(allowed(before.checkin, after.checkin))
            << "run " << run << ": check-in at " << *after.checkin;
        EXPECT_TRUE(allowed(before.prefs, after.prefs))
            << "run " << run << ": preferences at " << *after.prefs;
        if (!begun.empty() && after.prefs != begun.back()) ++killedMidRound;
        if (HasFailure()) break;
        ++intact;
        before = after;
    }
    const size_t leftovers = TemporaryFiles();
    std::printf(
        "kill test: %d runs, %d of %d files intact each time, %d kills mid-round, "
        "%zu temporary files left by the last kill; a start and a round take %.1f ms\n",
        runs, intact * 3, runs * 3, killedMidRound, leftovers, oneRun.count() / 1000.0);
    EXPECT_EQ(intact, runs);
    EXPECT_GT(killedMidRound, 0) << "no kill landed inside a round: the test proves nothing";

    // The next start cleans what killed writes left behind and goes on from the files' state.
    ASSERT_EQ(SaverProcess::Run(dir.Path(), {"--resume-once"}), 0);
    EXPECT_EQ(TemporaryFiles(), 0u);
    EXPECT_EQ(ReadBack().store, *before.store + 1);
}

}  // namespace
}  // namespace KeltoProject::Crash
