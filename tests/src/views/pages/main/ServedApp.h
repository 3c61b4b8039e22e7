#pragma once

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Preferences.h"
#include "engine/shell/Shell.h"
#include "server/DevServer.h"
#include "src/core/CommonUtils.h"
#include "src/core/Settings.h"
#include "tests/src/core/router/AppHarness.h"
#include "tests/src/core/router/TempDir.h"

namespace KeltoProject::Testing {

// One feedback row as the dev server stored it.
struct StoredFeedback {
    std::optional<int> type;
    std::string title;
    std::string content;
};

// The whole app on a data folder it has seen before (agreement accepted, today's note shown),
// talking to a dev server of its own in this process.
class ServedApp {
  public:
    explicit ServedApp(const std::function<void(DevServer::ServerConfig&)>& configure = {},
                       bool desktopHost = false) {
        const engine::DateTime now{2025, 3, 5, 10, 30, 0, engine::DateTimeKind::Local};
        const Settings settings = Settings::Generate();
        settings.Save(dir.Path() / "settings.json");
        auto config = DevServer::ServerConfig::Defaults();
        config.staticDir = dir.Path() / "static";
        std::filesystem::create_directories(*config.staticDir / "packages");
        if (configure) configure(config);
        _server =
            std::make_unique<DevServer::DevServer>(settings, config, dir.Path() / "feedback.db");
        _server->LogLine = [this](std::string_view) { ++requests; };
        url = "http://127.0.0.1:" + std::to_string(_server->Bind(0));
        _thread = std::thread([this] { _server->Run(); });

        ResetGlobals();
        engine::Preferences::Open(dir.Path() / "prefs.json");
        engine::Preferences::SetInt("IsFirst", 1);
        engine::Preferences::SetString(
            "LastDayNoteTime", std::to_string(Commons::CommonUtils::ToTimeStamp(now.AddHours(-1))));
        engine::Preferences::Save();

        AppHarness::Setup setup;
        setup.dataDir = dir.Path();
        setup.server = url;
        setup.now = now;
        setup.desktopHost = desktopHost;
        app = std::make_unique<AppHarness>(setup);
        // The start-up version check: let it land before the test begins.
        Settle();
    }
    ~ServedApp() {
        app.reset();
        _server->Stop();
        _thread.join();
    }

    // Frames until `done` holds, in real time while requests are in flight (the server answers
    // on its own thread); false after `seconds` of wall time.
    bool WaitFor(const std::function<bool()>& done, double seconds = 10) {
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (std::chrono::steady_clock::now() < deadline) {
            if (done()) return true;
            app->Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // Frames until no request is in flight, then a few more for the callbacks' fades.
    void Settle(double then = 0.3) {
        WaitFor([this] { return !app->Shell().hooks.IsNetworkBusy(); });
        app->Wait(then);
    }

    // The server turns away a signed request it has seen within the same second (same time
    // stamp, same fields): a second version check waits for the next second.
    static void NextSecond() {
        const auto now = std::chrono::system_clock::now();
        const auto next = std::chrono::ceil<std::chrono::seconds>(now);
        std::this_thread::sleep_until(next + std::chrono::milliseconds(20));
    }

    std::vector<StoredFeedback> Feedback() const {
        std::vector<StoredFeedback> rows;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((dir.Path() / "feedback.db").c_str(), &db, SQLITE_OPEN_READONLY,
                            nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return rows;
        }
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT feedback_type, title, content FROM feedback ORDER BY id", -1,
                           &stmt, nullptr);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            StoredFeedback row;
            if (sqlite3_column_type(stmt, 0) != SQLITE_NULL) row.type = sqlite3_column_int(stmt, 0);
            if (const auto* t = sqlite3_column_text(stmt, 1))
                row.title = reinterpret_cast<const char*>(t);
            if (const auto* c = sqlite3_column_text(stmt, 2))
                row.content = reinterpret_cast<const char*>(c);
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return rows;
    }

    TempDir dir;
    std::string url;
    std::atomic<int> requests{0};
    std::unique_ptr<AppHarness> app;

  private:
    std::unique_ptr<DevServer::DevServer> _server;
    std::thread _thread;
};

}  // namespace KeltoProject::Testing
