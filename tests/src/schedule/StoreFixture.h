#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/DataDirectory.h"
#include "engine/base/Files.h"
#include "engine/base/Scene.h"
#include "src/core/AESCryptor.h"
#include "src/core/GameInfo.h"
#include "src/core/QlLog.h"
#include "src/schedule/KeltoFileSystem.h"
#include "tests/src/core/TestSupport.h"

namespace KeltoProject::Controllers {

inline constexpr const char* kTestDataKey = "abcdefghijklmnopqrstuvwx";          // 24 characters
inline constexpr const char* kTestServerSecret = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0";  // 27 characters

// The store file's bytes for a plain document under the test key.
inline std::string SealWithTestKey(const std::string& plain) {
    Commons::AESCryptor cipher(std::string_view(kTestDataKey), std::string_view(""));
    return Commons::ToText(cipher.Encrypt(Commons::ToBytes(plain)));
}
// A data file's plain document, opened under the test key.
inline std::string OpenWithTestKey(const std::string& sealed) {
    Commons::AESCryptor cipher(std::string_view(kTestDataKey), std::string_view(""));
    return Commons::ToText(cipher.Decrypt(Commons::ToBytes(sealed)));
}

// The settings of a test: its keys, and a server nobody answers.
inline Settings TestSettings() {
    Settings settings;
    settings.USER_DATA_KEY = kTestDataKey;
    settings.SERVER_ACCESS_SECRET = kTestServerSecret;
    settings.TOKEN = "QUJD";
    settings.STATIC_ROOT_URL = "http://127.0.0.1:1";
    return settings;
}
// The app's keys for a test, as its settings file would give them.
inline void ConfigureTestKeys() {
    GameInfo::Configure(TestSettings());
}

// A new schedule item, not stored yet.
inline Models::ActivityPtr NewItem(const std::string& name, engine::DateTime deadline,
                                   Models::RepeatStatus kind = Models::RepeatStatus::NoRepeat) {
    auto a = std::make_shared<Models::ActivityData>();
    a->Name = name;
    a->Deadline = deadline;
    a->RRuleType = kind;
    return a;
}

// A data folder, keys and a clock of the test's own; the store runs in a scene of its own so a
// restart is a new scene.
class StoreFixture : public ::testing::Test {
  protected:
    static constexpr const char* kDataKey = kTestDataKey;

    void SetUp() override {
        engine::DataDirectory::SetPath(dir.Path());
        ConfigureTestKeys();
        clock.Set(engine::DateTime(2025, 3, 5, 10, 30, 0));
    }
    void TearDown() override {
        scene.reset();
        Commons::QlLog::Reset();
        GameInfo::Reset();
        engine::DataDirectory::SetPath(previousData);
    }

    KeltoFileSystem& Start() {
        scene.reset();
        scene = std::make_unique<engine::Scene>();
        return scene->Add<KeltoFileSystem>();
    }
    std::string StoreFile() const { return GameInfo::USER_DATA_PATH(); }
    std::string Decrypted() const { return OpenWithTestKey(engine::ReadFileBytes(StoreFile())); }
    void WriteStore(const std::string& bytes) const {
        engine::WriteFileAtomically(StoreFile(), bytes, false);
    }

    const std::filesystem::path previousData = engine::DataDirectory::Path();
    Testing::TempDir dir;
    engine::VirtualClock clock;
    engine::ScopedClock useClock{clock};
    std::unique_ptr<engine::Scene> scene;
};

}  // namespace KeltoProject::Controllers
