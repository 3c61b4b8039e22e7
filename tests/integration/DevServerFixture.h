#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Files.h"
#include "src/core/QlLog.h"
#include "tests/integration/DevServerProcess.h"
#include "tests/src/net/NetTestSupport.h"

namespace KeltoProject::NetTesting {

// A dev server child process with test routes and a static folder, and the app's globals
// pointed at it (data folder, settings, host).
class DevServerFixture : public ::testing::Test {
protected:
    void SetUp() override { Start(DefaultConfig()); }
    void TearDown() override {
        engine::HttpClient::Shared().CloseIdleConnections();
        server.reset();
        GameInfo::Reset();
        Commons::QlLog::Reset();
    }

    nlohmann::json DefaultConfig() {
        return {{"testRoutes", true},
                {"staticDir", (dir.Path() / "static").string()},
                {"weather",
                 {{"City", "杭州"}, {"Weather", "大雨"}, {"Wind", "北风"}, {"WindPower", "4级"},
                  {"HighTemp", "18"}, {"LowTemp", "12"}}},
                {"voiceReplies", {{{"state", 0}, {"eventContent", "开会"}, {"time", 1700000000}}}}};
    }

    // (Re)starts the server with a config; the app's settings follow its URL.
    void Start(nlohmann::json config) {
        engine::HttpClient::Shared().CloseIdleConnections();
        server.reset();
        std::filesystem::create_directories(dir.Path() / "static/images");
        std::filesystem::create_directories(dir.Path() / "static/packages");
        engine::WriteFileAtomically(dir.Path() / "config.json", config.dump());
        const auto file = dir.Path() / "settings.json";
        TestSettings().Save(file);
        server = std::make_unique<DevServerProcess>(file, dir.Path() / "fb.db",
                                                    dir.Path() / "config.json",
                                                    dir.Path() / "server.log");
        ConfigureApp(dir.Path() / "data", TestSettings(server->Url()), server->Url());
    }

    std::string ServerLog() const {
        try {
            return engine::ReadFileBytes(dir.Path() / "server.log");
        } catch (const std::exception&) {
            return "";
        }
    }

    // Every line of the app's log files, decrypted.
    std::vector<std::string> AppLogLines() const {
        std::vector<std::string> lines;
        const auto folder = dir.Path() / "data" / "log";
        if (!std::filesystem::exists(folder)) return lines;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::istringstream in(engine::ReadFileBytes(entry.path()));
            for (std::string line; std::getline(in, line);) {
                lines.push_back(Commons::QlLog::GetAES().Decrypt(std::string_view(line)));
            }
        }
        return lines;
    }

    TempDir dir;
    std::unique_ptr<DevServerProcess> server;
};

}  // namespace KeltoProject::NetTesting
