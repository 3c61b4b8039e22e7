#pragma once

#include <functional>

namespace KeltoProject {

// What the router and the menu bar switch on the companion. The interaction manager and the
// character controller fill these when they join the scene; an empty one does nothing.
struct CompanionHooks {
    // Her interactions (listening, silence breaks, reminders spoken) on or off.
    std::function<void(bool enable)> EnableInter;
    // Draw the character or hide her.
    std::function<void(bool enable)> EnableRender;
    // Taps on the character reach her or not.
    std::function<void(bool enable)> EnableTouch;
    // Restart her reminder timer (after an item was saved).
    std::function<void()> StartRemind;
    // Her reaction to a new schedule item created without a toast.
    std::function<void()> TriggerAddSchedule;
};

}  // namespace KeltoProject
