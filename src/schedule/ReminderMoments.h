#pragma once

#include <optional>
#include <vector>

#include "engine/base/DateTime.h"
#include "src/models/ActivityData.h"

namespace KeltoProject::Controllers {

class KeltoFileSystem;

// When an item reminds its user away from her: `advanceTime` minutes before each occurrence's
// deadline, as a calendar's alarm does; an item of -2 has no reminder.
class ReminderMoments {
  public:
    struct Reminder {
        engine::DateTime moment;
        Models::ActivityPtr occurrence;  // the stored item, or a repeating item's copy
    };

    static constexpr int kNoReminder = -2;

    static std::optional<engine::DateTime> MomentOf(const Models::ActivityData& occurrence);
    // The reminders of occurrences not done whose moment lies after `after` and no later than
    // `until`, by moment (then by deadline, as the store lists them).
    static std::vector<Reminder> Between(const KeltoFileSystem& store,
                                         const engine::DateTime& after,
                                         const engine::DateTime& until);
};

}  // namespace KeltoProject::Controllers
