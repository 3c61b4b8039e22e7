#pragma once

#include <array>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/Scene.h"
#include "src/app/AppOptions.h"
#include "src/core/router/CompanionHooks.h"

namespace engine {
class Shell;
namespace ui {
class Node;
}
}  // namespace engine

namespace KeltoProject {
class ViewRouter;
namespace App {
class KeltoApp;
}
}  // namespace KeltoProject

namespace KeltoProject::Testing {

// What the companion was told, in order ("inter on", "render off", "touch on", "remind", ...).
struct CompanionLog {
    std::vector<std::string> calls;
    int firstOpen = 0;
    int nonFirstOpen = 0;
    // The last state each switch was given.
    std::optional<bool> inter, render, touch;

    void Wire(ViewRouter& router);
};

// The whole app, headless, on a virtual clock, with the fake host and a data folder of its own
// that lives as long as the harness (a second harness on the same folder is a second start).
class AppHarness {
public:
    struct Setup {
        engine::DateTime now{2025, 3, 5, 10, 30, 0, engine::DateTimeKind::Local};
        std::string deeplink;
        // Nothing listens there: the update check fails at once.
        std::string server = "http://127.0.0.1:9";
        std::filesystem::path dataDir;  // empty: a fresh temporary folder
        bool desktopHost = false;       // the desktop host instead of the fake one
    };

    explicit AppHarness(Setup setup);
    AppHarness() : AppHarness(Setup{}) {}
    ~AppHarness();

    // Runs frames of 1/60 s for `seconds` of app time (at least one frame).
    void Wait(double seconds);
    void Frame() { Wait(0); }
    void Tap(const std::string& path);
    void Press(const std::string& path);
    void Release(const std::string& path);
    void ReleaseAt(float x, float y);
    void Back();
    // Visible nodes matching a script path ("Tutorial/BtnNext").
    std::vector<engine::ui::Node*> Find(const std::string& path) const;
    bool Visible(const std::string& path) const { return !Find(path).empty(); }
    // Some visible text node's text contains `text`.
    bool ShowsText(const std::string& text) const;
    // The corners of the one visible node at `path` as drawn: whether each (top left, top right,
    // bottom right, bottom left) shows round, that is, its very corner has neither the colour
    // found a little way in along its row nor along its column (a gradient runs along one).
    std::array<bool, 4> RoundCorners(const std::string& path) const;
    // Moves the pressed finger to a canvas point.
    void MoveTo(float x, float y);
    // The fake host's calls so far, one JSON object each.
    std::vector<nlohmann::json> HostCalls() const;
    std::vector<nlohmann::json> HostCalls(const std::string& method) const;

    ViewRouter& Router() const;
    // The app's component of type T: a page as its own class, where the router knows only the
    // face it drives.
    template <class T>
    T& Get() const {
        return *Scene().Find<T>();
    }
    engine::Shell& Shell() const { return *_shell; }
    const std::filesystem::path& DataDir() const { return _dataDir; }
    CompanionLog companion;

private:
    engine::Scene& Scene() const;
    engine::ui::Node& One(const std::string& path) const;

    std::filesystem::path _dataDir;
    bool _ownsDataDir = false;
    std::unique_ptr<App::KeltoApp> _app;
    std::unique_ptr<engine::Shell> _shell;
};

// Resets the process-wide state a scene leaves behind (event handlers, preferences, ...).
void ResetGlobals();

}  // namespace KeltoProject::Testing
