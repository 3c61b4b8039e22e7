// Saves the store, the check-in file and the preferences in a loop until it is killed, as the
// app does when the user changes things quickly. Each round writes one number, the round's,
// into all three files and prints "begin N" before it starts, so whoever kills this process
// knows which states a file may hold. With --init it writes round 0 and ends; with
// --resume-once it saves one round and ends.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/DataDirectory.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "engine/base/Scene.h"
#include "src/checkin/SignData.h"
#include "src/core/GameInfo.h"
#include "src/schedule/KeltoFileSystem.h"
#include "tests/crash/CrashState.h"

namespace {

using namespace KeltoProject;
using Controllers::KeltoFileSystem;
using Controllers::SignData;

Models::ActivityPtr Tracked(KeltoFileSystem& store) {
    for (const auto& item : store.GetOneDayActivity(Crash::Day())) {
        if (Crash::RoundOf(item->Name.value_or(""))) return item;
    }
    return nullptr;
}

void Save(KeltoFileSystem& store, const Models::ActivityPtr& item, int round) {
    store.ModifyActivity(item, Crash::TitleOf(round), item->Deadline, item->RRuleType, 0);
    store.Save();
    SignData::SignCount = round;
    SignData::SaveData();
    engine::Preferences::SetInt(Crash::kPreferenceKey, round);
    engine::Preferences::SetString("ballast",
                                   std::string(2000, static_cast<char>('a' + round % 26)));
    engine::Preferences::Save();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DATA_DIR [--init | --resume-once]\n", argv[0]);
        return 2;
    }
    const bool init = argc > 2 && std::strcmp(argv[2], "--init") == 0;
    const bool once = argc > 2 && std::strcmp(argv[2], "--resume-once") == 0;
    engine::Log::SetEnabled(false);
    engine::DataDirectory::SetPath(argv[1]);
    GameInfo::Configure(Crash::TestSettings());
    try {
        engine::Scene scene;
        KeltoFileSystem& store = scene.Add<KeltoFileSystem>();
        SignData::InitData();
        engine::Preferences::Open(engine::DataDirectory::Path() / "prefs.json");
        Models::ActivityPtr item = Tracked(store);
        if (init || !item) {
            for (int i = 0; i < Crash::kBallastItems; ++i) {
                auto ballast = std::make_shared<Models::ActivityData>();
                ballast->Name = Crash::BallastTitle(i);
                ballast->Deadline = Crash::Day().AddMinutes(i);
                store.AddActiviy(ballast);
            }
            item = std::make_shared<Models::ActivityData>();
            item->Name = Crash::TitleOf(0);
            item->Deadline = Crash::Day().AddHours(18);
            store.AddActiviy(item);
            Save(store, item, 0);
            return 0;
        }
        for (int round = *Crash::RoundOf(item->Name.value_or("")) + 1;; ++round) {
            std::printf("begin %d\n", round);
            std::fflush(stdout);
            Save(store, item, round);
            if (once) return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "saver: %s\n", e.what());
        return 1;
    }
}
