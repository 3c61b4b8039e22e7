#pragma once

#include <string>
#include <vector>

#include "engine/base/DateTime.h"
#include "src/models/ActivityData.h"
#include "src/schedule/KeltoFileSystem.h"

namespace KeltoProject::Controllers {

// Changes to the schedule as the user makes them, for the editor, the cards and kelto-data
// alike: the store write, each item's mirror event in the host calendar, and what a save that
// fails (a full disk) must take back. Failed saves are raised; telling the user is the caller's.
class ScheduleWriter {
  public:
    // What the editor's fields hold when the user presses 完成 on a stored item.
    struct Edit {
        std::string title;
        engine::DateTime deadline;
        Models::RepeatStatus repeat = Models::RepeatStatus::NoRepeat;
        int advanceTime = 0;
    };

    explicit ScheduleWriter(KeltoFileSystem& store) : _store(store) {}

    // The host calendar's event id for the item ("-1" when no event was made).
    static std::string Mirror(const Models::ActivityData& activity);

    // Puts a new item in the store with its mirror event; Save() writes it.
    void Add(const Models::ActivityPtr& activity);
    // Changes a stored item as the editor does: its old event goes, the changed item gets a
    // new one. The change stays in memory when the save fails and goes with the next save.
    void Modify(const Models::ActivityPtr& activity, const Edit& edit);
    // Writes the store. When that fails, the items added since the last save are taken out
    // again with their events, so nothing half-made stays behind; then the error is raised.
    void Save();
    // Takes the item out of the store and saves; only then does its event leave the calendar
    // (a failed save raises first, and the file still holds the item and its event). False
    // when the host could not remove the event.
    bool Delete(const Models::ActivityPtr& stored);

  private:
    void TakeBackAdded();

    KeltoFileSystem& _store;
    std::vector<Models::ActivityPtr> _added;
};

}  // namespace KeltoProject::Controllers
