#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/DateTime.h"
#include "src/models/ActivityData.h"
#include "src/schedule/ReminderMoments.h"

namespace engine {
class DesktopNotifier;
}

namespace KeltoProject::App {

// The schedule's reminders as the desktop's notifications, on the app's clock, whether her
// window is open, hidden or closed: each item's moment comes from the store and is worked out
// again after every change to it. What fell due while the app was not running (the last moment
// looked at is kept in a small file) or while the machine slept comes as one summary; quiet
// hours hold reminders back until they end.
class DesktopReminders : public engine::Component {
  public:
    using Reminder = Controllers::ReminderMoments::Reminder;
    struct Hooks {
        // Her window in front with the home page showing: at a deadline she says it herself.
        std::function<bool()> SheIsSeen;
        // A click on a notice: the window, on that day.
        std::function<void(const engine::DateTime& day)> ShowWindowOnDay;
        // An item was marked done from a notice: the pages read the store again.
        std::function<void()> OnStoreChanged;
        // The user paused notifications for a while (from the tray): they are held back too.
        std::function<bool()> Paused;
    };

    static constexpr int kSnoozeMinutes = 10;
    // A reminder found this much after its moment was not seen in time (the machine slept).
    static constexpr double kLateSeconds = 120;
    // So many names a summary lists; the rest it counts.
    static constexpr size_t kSummaryLines = 5;

    DesktopReminders(std::unique_ptr<engine::DesktopNotifier> notifier,
                     std::filesystem::path checkedFile, Hooks hooks);
    ~DesktopReminders() override;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // When something next needs the app (a reminder, a snooze, the end of quiet hours); a loop
    // that sleeps while nothing is drawn wakes by then.
    std::optional<engine::DateTime> NextWake() const;

  private:
    struct Pending {
        engine::DateTime at;
        Models::ActivityPtr occurrence;
    };

    void Look(const engine::DateTime& now);
    void FindNext(const engine::DateTime& now);
    void Deliver(std::vector<Reminder> due, const engine::DateTime& now);
    void ShowOne(const Models::ActivityPtr& occurrence);
    void ShowSummary(const std::string& title, const std::vector<Reminder>& reminders);
    void TakeSnoozes(const engine::DateTime& now);
    void ReleaseHeld(const engine::DateTime& now);
    // Until when reminders are held back at `now`; nothing when they may come.
    std::optional<engine::DateTime> HeldUntil(const engine::DateTime& now) const;
    void OnAction(uint32_t id, const std::string& action);
    void MarkDone(const Models::ActivityPtr& occurrence);
    bool StillDue(const Models::ActivityData& occurrence) const;
    std::optional<engine::DateTime> ReadChecked() const;
    void WriteChecked();

    std::unique_ptr<engine::DesktopNotifier> _notifier;
    std::filesystem::path _checkedFile;
    Hooks _hooks;
    std::filesystem::path _icon;
    // Every reminder up to this moment has had its turn.
    engine::DateTime _checked;
    engine::DateTime _written;
    uint64_t _storeChanges = UINT64_MAX;
    std::optional<engine::DateTime> _next;
    engine::DateTime _lookedUntil;
    std::vector<Pending> _snoozed;
    std::vector<Reminder> _held;
    engine::DateTime _heldUntil;
    // What each standing notice is about, for its actions.
    std::map<uint32_t, Models::ActivityPtr> _shown;
};

}  // namespace KeltoProject::App
