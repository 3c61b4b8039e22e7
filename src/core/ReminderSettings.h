#pragma once

#include <optional>

#include "engine/base/DateTime.h"

namespace KeltoProject {

// Quiet hours as minutes of the day; `from` after `to` spans midnight.
struct QuietHours {
    int from = 22 * 60;
    int to = 8 * 60;

    bool Contains(const engine::DateTime& moment) const;
    // The first moment at or after `moment` that lies outside them.
    engine::DateTime EndAfter(const engine::DateTime& moment) const;
};

// How the desktop reminds away from her window, kept in the preferences beside the app's other
// switches: notifications on or off, quiet hours, and whether closing the window keeps her
// running (asked by whoever handles the window's close).
class ReminderSettings {
  public:
    static bool NotificationsOn();
    static void SetNotificationsOn(bool on);
    // Nothing while there are no quiet hours.
    static std::optional<QuietHours> Quiet();
    static void SetQuiet(const std::optional<QuietHours>& quiet);
    // Until the user chooses: on where a tray can take her in.
    static bool KeepRunningOnClose(bool trayExists);
    static void SetKeepRunningOnClose(bool keep);
};

}  // namespace KeltoProject
