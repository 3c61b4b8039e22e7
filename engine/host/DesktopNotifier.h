#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

typedef struct _NotifyNotification NotifyNotification;

namespace engine {

// The desktop's notifications (the freedesktop protocol on the session bus, through libnotify).
// Replies and action clicks arrive through GLib's main context, so a GlibLoop must run.
class DesktopNotifier {
  public:
    struct Action {
        std::string key;
        std::string label;
    };
    struct Notice {
        std::string summary;
        std::string body;
        std::filesystem::path icon;
        std::vector<Action> actions;
        // A click on the notice itself comes as the action "default".
        bool clickable = false;
    };
    static constexpr const char* kClick = "default";

    // `desktopEntry` (the .desktop file's name without the suffix) lets desktops group ours.
    DesktopNotifier(std::string appName, std::string desktopEntry);
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // Our number for the shown notice, 0 when none could be shown (no service on the bus).
    uint32_t Show(const Notice& notice);
    void Close(uint32_t id);
    // How many shown notices still stand (neither closed nor dismissed).
    size_t Standing() const { return _standing.size(); }

    // A click on an action of notice `id` (or kClick). The notice is gone from the screen then.
    std::function<void(uint32_t id, const std::string& action)> OnAction;

  private:
    static void Invoked(NotifyNotification* shown, char* action, void* self);
    static void Closed(NotifyNotification* shown, void* self);
    void Forget(NotifyNotification* shown);
    uint32_t IdOf(NotifyNotification* shown) const;

    std::string _desktopEntry;
    bool _ready = false;
    bool _toldUnavailable = false;
    uint32_t _nextId = 1;
    // Each shown notice is held until it closes: its actions reach us only while it lives.
    std::map<uint32_t, NotifyNotification*> _standing;
};

}  // namespace engine
