// Saves on a disk that runs out of room: the write fails part way (a file size limit stands in
// for a full file system), the save says so, the old file keeps every byte, no temporary file
// is left, and the next save once there is room again succeeds.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/DataDirectory.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "engine/base/Scene.h"
#include "src/checkin/SignData.h"
#include "src/core/GameInfo.h"
#include "src/schedule/KeltoFileSystem.h"
#include "tests/crash/CrashState.h"
#include "tests/crash/FileSizeLimit.h"
#include "tests/src/core/TestSupport.h"

namespace KeltoProject::Crash {
namespace {

namespace fs = std::filesystem;
using Controllers::KeltoFileSystem;
using Controllers::SignData;

constexpr rlim_t kRoom = 1024;

class DiskFullTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEnabled(false);
        engine::DataDirectory::SetPath(dir.Path());
        GameInfo::Configure(TestSettings());
        scene = std::make_unique<engine::Scene>();
        store = &scene->Add<KeltoFileSystem>();
        SignData::Reset();
        SignData::InitData();
        engine::Preferences::Open(dir.Path() / "prefs.json");
    }
    void TearDown() override {
        scene.reset();
        SignData::Reset();
        GameInfo::Reset();
        engine::DataDirectory::SetPath(previousData);
        engine::Log::SetEnabled(true);
    }

    // Makes a change big enough not to fit and saves it, both on the full disk (a change that
    // writes at once fails there too), and checks the old file.
    void ExpectOldFileKept(const fs::path& file, const std::function<void()>& change,
                           const std::function<void()>& save) {
        const std::string before = engine::ReadFileBytes(file);
        {
            FileSizeLimit full(kRoom);
            EXPECT_NO_THROW(change()) << file << ": a change the disk cannot take yet";
            EXPECT_THROW(save(), std::runtime_error) << file << ": a failed save says so";
        }
        EXPECT_EQ(engine::ReadFileBytes(file), before) << file << ": the old file is whole";
        EXPECT_EQ(TemporariesIn(file.parent_path()), 0u) << "no temporary file is left";
        save();
        EXPECT_NE(engine::ReadFileBytes(file), before) << file << ": saved once there is room";
    }

    const fs::path previousData = engine::DataDirectory::Path();
    Testing::TempDir dir;
    std::unique_ptr<engine::Scene> scene;
    KeltoFileSystem* store = nullptr;
};

TEST_F(DiskFullTest, StoreKeepsItsOldFile) {
    ExpectOldFileKept(
        GameInfo::USER_DATA_PATH(),
        [this] {
            for (int i = 0; i < 40; ++i) {
                auto item = std::make_shared<Models::ActivityData>();
                item->Name = BallastTitle(i);
                item->Deadline = Day().AddMinutes(i);
                store->AddActiviy(item);
            }
        },
        [this] { store->Save(); });
}

TEST_F(DiskFullTest, CheckinFileKeepsItsOldFile) {
    ExpectOldFileKept(
        GameInfo::SIGN_DATA_PATH(),
        [] {
            for (int i = 0; i < 60; ++i) SignData::SetDaycount(BallastTitle(i), i);
        },
        [] { SignData::SaveData(); });
}

TEST_F(DiskFullTest, PreferencesKeepTheirOldFile) {
    engine::Preferences::SetInt("small", 1);
    engine::Preferences::Save();
    ExpectOldFileKept(
        dir.Path() / "prefs.json",
        [] { engine::Preferences::SetString("big", std::string(4 * kRoom, 'x')); },
        [] { engine::Preferences::Save(); });
}

}  // namespace
}  // namespace KeltoProject::Crash
