#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/base/DateTime.h"
#include "src/app/AppOptions.h"

namespace engine {
class DesktopHost;
class HostActivity;
class Shell;
}  // namespace engine
namespace KeltoProject::Controllers {
class KeltoFileSystem;
}

namespace KeltoProject::App {

class AppTray;

// Puts the app together on a shell: settings, data folder, host, then the scene's components in
// the order the app expects them (start-up, store, companion slot, note, pages, router).
// Lives longer than the shell's scene: it owns the host the scene talks to.
class KeltoApp {
public:
    explicit KeltoApp(AppOptions options);
    ~KeltoApp();

    // Settings, server root, data folder and preferences; before the shell is made, so a bad
    // settings file stops the start with a message. Throws on what the user must fix.
    void Prepare();
    // Builds the scene on the shell.
    void Build(engine::Shell& shell);

    // Brings her window up (shown, raised), on the schedule page at `day` when one is given:
    // for a click on a reminder and for the tray. Once the scene is built.
    void ShowWindowOnDay(const std::optional<engine::DateTime>& day);

    const AppOptions& Options() const { return _options; }
    engine::HostActivity* Host() const { return _host.get(); }

private:
    void MakeMicrophone(engine::Shell& shell);
    void MakeHost(engine::Shell& shell);
    void BuildComponents(engine::Shell& shell);
    AppTray& AddTray(engine::Shell& shell);
    void AddDesktopReminders(engine::Shell& shell);
    static std::string Answer(const std::string& request, engine::Shell& shell, Controllers::KeltoFileSystem& store,
                              AppTray* tray, engine::DesktopHost* host);

    AppOptions _options;
    std::unique_ptr<engine::HostActivity> _host;
    engine::Shell* _shell = nullptr;
};

}  // namespace KeltoProject::App
