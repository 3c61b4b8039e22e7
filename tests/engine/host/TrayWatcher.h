#pragma once

#include <gio/gio.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::test {

// A stand-in for the desktop's tray: it owns org.kde.StatusNotifierWatcher on the session bus,
// takes the icons that register, and reads and clicks their menus over com.canonical.dbusmenu
// as a tray host would. Every call waits by running GLib's default main context, so the icon
// may live in the same thread (its calls are answered meanwhile) or in another process.
class TrayWatcher {
  public:
    struct Line {
        int id = 0;
        std::string label;
        std::string type;        // "" or "separator"
        std::string toggleType;  // "" or "checkmark"
        int toggleState = -1;
        bool enabled = true;
        std::vector<Line> children;
    };

    // Serve: the watcher with a tray host; ServeWithoutHost: a watcher that says no host shows
    // icons; Client: only reads and clicks menus (the watcher runs elsewhere).
    enum class Mode { Serve, ServeWithoutHost, Client };

    explicit TrayWatcher(Mode mode = Mode::Serve);
    TrayWatcher(const TrayWatcher&) = delete;
    TrayWatcher& operator=(const TrayWatcher&) = delete;
    ~TrayWatcher();

    // True once the name is ours (within `seconds`).
    bool WaitOwned(double seconds = 5);
    // The bus names of the icons that registered, waiting up to `seconds` for the first.
    std::vector<std::string> WaitRegistered(double seconds = 5);
    // Calls that took the icon up to now.
    const std::vector<std::string>& Registered() const { return _registered; }

    // The whole menu of the icon at `service` (its root, id 0); nothing when it cannot be read.
    std::optional<Line> ReadMenu(const std::string& service);
    // Sends the click a tray host sends; false when the call failed.
    bool Click(const std::string& service, int id);
    // A plain click on the icon itself.
    bool Activate(const std::string& service);
    // LayoutUpdated signals of the menus are counted from the watcher's start.
    int LayoutUpdates() const { return _layoutUpdates; }
    // The line reached by following labels from the root; nothing when one is missing.
    static const Line* Find(const Line& root, const std::vector<std::string>& labels);
    // The menu as indented text: one line each, "[x] "/"[ ] " before toggles, "---" for a
    // separator, " (off)" after a disabled line.
    static std::string Render(const Line& root);

    // Runs the default main context until `done` or `seconds` pass; what `done` last said.
    static bool RunUntil(const std::function<bool()>& done, double seconds);

  private:
    // The icon's Menu property; "" when it cannot be read.
    std::string MenuPath(const std::string& service);
    // A call to the icon, waited for; its reply, or null (the error is printed).
    GVariant* Call(const std::string& service, const char* path, const char* interface, const char* method,
                   GVariant* params, const char* replyType);
    static void OnCall(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar* method,
                       GVariant* params, GDBusMethodInvocation* call, gpointer self);
    static GVariant* OnGet(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name, GError**,
                           gpointer self);

    Mode _mode = Mode::Serve;
    GDBusConnection* _connection = nullptr;
    guint _object = 0, _ownId = 0, _layoutSignal = 0;
    int _layoutUpdates = 0;
    bool _owned = false;
    std::vector<std::string> _registered;
};

}  // namespace engine::test
