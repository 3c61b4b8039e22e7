#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One line of the tray icon's menu. A line with children opens a submenu.
struct TrayMenuItem {
    enum class Kind { Action, Toggle, Separator };

    std::string label{};
    Kind kind = Kind::Action;
    bool on = false;  // a toggle's tick
    bool enabled = true;
    std::vector<TrayMenuItem> children{};
    std::function<void()> action{};
};

// The app's icon in the desktop's tray: a StatusNotifierItem with a com.canonical.dbusmenu menu,
// spoken over GDBus on the session bus. GDBus hands its calls to GLib's default main context,
// which the frame loop runs, so no toolkit loop of its own is needed. The menu is built afresh
// each time a tray host asks for it, so what it shows (today's items, a toggle's tick) is current.
class TrayIcon {
  public:
    // `id` names the item to the tray (and in its bus name); `iconName` is a themed icon.
    TrayIcon(std::string id, std::string title, std::string iconName);
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;
    ~TrayIcon();

    // The menu's lines, asked for whenever a tray host reads the menu.
    std::function<std::vector<TrayMenuItem>()> Menu;
    // A plain click on the icon.
    std::function<void()> OnActivate;
    // Whether a tray shows the icon: called once that is known (false: no bus, no watcher, or a
    // watcher with no tray host), and again whenever it changes.
    std::function<void(bool shown)> OnShownChanged;

    // Joins the session bus and offers the icon to the tray's watcher; a watcher that comes
    // later is offered it then. The answers arrive as GLib's default main context runs.
    void Start();
    // A watcher took the icon and a tray host is there to show it.
    bool Shown() const;
    // What the menu shows has changed: tray hosts are told to read it again.
    void MenuChanged();

    // The bus name and object paths a tray host talks to.
    std::string BusName() const;
    static constexpr const char* kItemPath = "/StatusNotifierItem";
    static constexpr const char* kMenuPath = "/MenuBar";

  private:
    struct Bus;
    std::unique_ptr<Bus> _bus;
};

}  // namespace engine
