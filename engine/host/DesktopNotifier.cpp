/*
 * Shows desktop notices through libnotify and passes clicks on them to OnAction. Show puts each
 * notice that libnotify accepted into _standing under a number of our own; that map holds our
 * reference and turns the raw pointer a callback receives back into the number. While the notifier
 * lives, a notice leaves the map through Forget, whether the owner closed it, an action was taken
 * or the service reported it closed.
 */
#include "engine/host/DesktopNotifier.h"

#include <libnotify/notify.h>

#include "engine/base/Log.h"

namespace engine {

namespace {

// libnotify still holds the notice while it calls us back; the last reference goes after that.
void UnrefLater(NotifyNotification* shown) {
    // G_SOURCE_REMOVE makes this a one-time callback, so our reference is dropped exactly once, on
    // a later turn of GLib's main context.
    g_idle_add(
        [](gpointer object) {
            g_object_unref(object);
            return gboolean(G_SOURCE_REMOVE);
        },
        shown);
}

}  // namespace

DesktopNotifier::DesktopNotifier(std::string appName, std::string desktopEntry)
    : _desktopEntry(std::move(desktopEntry)) {
    // If libnotify was already initialised in this process it is used as it stands, and appName
    // has no effect.
    _ready = notify_is_initted() || notify_init(appName.c_str());
}

DesktopNotifier::~DesktopNotifier() {
    // Notices are let go here, not closed; the handlers go first because they carry a pointer to
    // this object.
    for (auto& [id, shown] : _standing) {
        g_signal_handlers_disconnect_by_data(shown, this);
        g_object_unref(shown);
    }
}

uint32_t DesktopNotifier::Show(const Notice& notice) {
    if (!_ready) return 0;
    const std::string icon = notice.icon.string();
    NotifyNotification* shown = notify_notification_new(
        notice.summary.c_str(), notice.body.c_str(), icon.empty() ? nullptr : icon.c_str());
    notify_notification_set_hint(shown, "desktop-entry",
                                 g_variant_new_string(_desktopEntry.c_str()));
    auto invoked = reinterpret_cast<NotifyActionCallback>(&DesktopNotifier::Invoked);
    for (const auto& action : notice.actions) {
        notify_notification_add_action(shown, action.key.c_str(), action.label.c_str(), invoked,
                                       this, nullptr);
    }
    if (notice.clickable) {
        notify_notification_add_action(shown, kClick, notice.summary.c_str(), invoked, this,
                                       nullptr);
    }
    g_signal_connect(shown, "closed", G_CALLBACK(&DesktopNotifier::Closed), this);
    GError* error = nullptr;
    if (!notify_notification_show(shown, &error)) {
        // Logged for the first failure only; each failed Show still returns 0 and uses up no
        // number.
        if (!_toldUnavailable) {
            Log::Warning(std::string("desktop notifications: ") +
                         (error ? error->message : "the service did not take one"));
            _toldUnavailable = true;
        }
        if (error) g_error_free(error);
        g_signal_handlers_disconnect_by_data(shown, this);
        g_object_unref(shown);
        return 0;
    }
    const uint32_t id = _nextId++;
    _standing[id] = shown;
    return id;
}

void DesktopNotifier::Close(uint32_t id) {
    const auto it = _standing.find(id);
    if (it == _standing.end()) return;
    notify_notification_close(it->second, nullptr);
    Forget(it->second);
}

void DesktopNotifier::Invoked(NotifyNotification* shown, char* action, void* self) {
    auto& notifier = *static_cast<DesktopNotifier*>(self);
    const uint32_t id = notifier.IdOf(shown);
    if (id == 0) return;
    const std::string key = action ? action : "";
    // Not every service takes a notice down once an action of it was taken.
    notify_notification_close(shown, nullptr);
    notifier.Forget(shown);
    // Called last, so a handler that calls Show or Close finds _standing already up to date.
    if (notifier.OnAction) notifier.OnAction(id, key);
}

void DesktopNotifier::Closed(NotifyNotification* shown, void* self) {
    static_cast<DesktopNotifier*>(self)->Forget(shown);
}

void DesktopNotifier::Forget(NotifyNotification* shown) {
    const uint32_t id = IdOf(shown);
    // A notice already forgotten stops here, so its reference cannot be released twice when two
    // paths reach it.
    if (id == 0) return;
    _standing.erase(id);
    g_signal_handlers_disconnect_by_data(shown, this);
    UnrefLater(shown);
}

uint32_t DesktopNotifier::IdOf(NotifyNotification* shown) const {
    for (const auto& [id, standing] : _standing) {
        if (standing == shown) return id;
    }
    return 0;
}

}  // namespace engine
