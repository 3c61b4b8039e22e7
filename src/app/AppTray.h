#pragma once

#include <memory>
#include <vector>

#include "engine/base/Component.h"
#include "engine/host/DesktopNotifier.h"
#include "engine/host/TrayIcon.h"

namespace engine {
class Shell;
}  // namespace engine

namespace KeltoProject::App {

// The app's tray icon and its menu: 打开青岚, 桌面陪伴, today's items, 免打扰一小时, 退出. A click
// on the icon opens the window too. Where no tray shows it, that is said once on standard error,
// the close button keeps ending the app, and a start in the background shows the window after
// all, so she is never out of reach.
class AppTray : public engine::Component {
  public:
    explicit AppTray(engine::Shell& shell);

    void Start() override;
    void Update() override;

    // A tray shows the icon: closing the window may leave her running there.
    bool Shown() const { return _icon.Shown(); }
    // The close button's answer: whether the window only hides. The first time ever it does, a
    // notice says where she went.
    bool HideOnClose(bool keepRunning);
    // The window up in front (from the companion, if she is on the desktop).
    void OpenWindow();
    // The menu as it stands now.
    std::vector<engine::TrayMenuItem> Menu();

    // Notifications are held back until this moment (an hour from a click on 免打扰一小时).
    static bool Paused();

  private:
    std::vector<engine::TrayMenuItem> TodayLines();
    void ShownChanged(bool shown);

    engine::Shell& _shell;
    engine::TrayIcon _icon{"kelto", "青岚", "org.kelto.Kelto"};
    engine::DesktopNotifier _notifier{"青岚", "org.kelto.Kelto"};
    bool _toldMissing = false;
    double _sinceRefresh = 0;
};

}  // namespace KeltoProject::App
