#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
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
                 {{"City", "杭州"},
                  {"Weather", "大雨"},
                  {"Wind", "北风"},
                  {"WindPower", "4级"},
                  {"HighTemp", "18"},
                  {"LowTemp", "12"}}},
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
        server = std::make_unique<DevServerProcess>(
            file, dir.Path() / "fb.db", dir.Path() / "config.json", dir.Path() / "server.log");
        ConfigureApp(dir.Path() / "data", TestSettings(server->Url()), server->Url());
    }

    std::string ServerLog() const {
        try {
            return engine::ReadFileBytes(dir.Path() / "server.log");
        } catch (const std::exception&) {
            return "";
        }
    }

    // Every line of the app's log files as `kelto-data log` prints them.
    std::vector<std::string> AppLogLines() {
        std::vector<std::string> lines;
        const auto folder = dir.Path() / "data" / "log";
        if (!std::filesystem::exists(folder)) return lines;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const auto printed = RunDataTool("log '" + entry.path().string() + "'");
            EXPECT_EQ(printed.status, 0) << printed.out;
            std::istringstream in(printed.out);
            for (std::string line; std::getline(in, line);) lines.push_back(line);
        }
        return lines;
    }

    struct ToolResult {
        int status = -1;
        std::string out;  // standard output and error together
    };
    // kelto-data with the fixture's settings, as a person would run it; `words` follow the
    // command name and are passed through the shell.
    ToolResult RunDataTool(const std::string& command, const std::string& words = "") {
        const size_t space = command.find(' ');
        const std::string name = command.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : command.substr(space);
        const std::string line = std::string(KELTO_DATA) + " --data-dir '" +
                                 (dir.Path() / "cli").string() + "' " + name + " --settings '" +
                                 (dir.Path() / "settings.json").string() + "'" + rest + " " +
                                 words + " 2>&1";
        ToolResult r;
        FILE* pipe = popen(line.c_str(), "r");
        if (!pipe) return r;
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) r.out.append(buffer, n);
        const int status = pclose(pipe);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }

    TempDir dir;
    std::unique_ptr<DevServerProcess> server;
};

}  // namespace KeltoProject::NetTesting
