#pragma once

#include <functional>

#include "src/models/ActivityData.h"

namespace KeltoProject::UiViews::Schedule {

// Runs a store save. One that fails (a full disk) leaves the file as it was: the app goes on,
// logs it and tells the user with a toast. True when the save went through.
bool SavedOrTold(const std::function<void()>& save);

// Deletes an item from the store and the host's calendar, refreshes the widget and says
// "删除成功"; the one way the cards and the editor delete. True when it was saved.
bool DeleteAndTell(const Models::ActivityPtr& activity);
// Asks first in the app's dialog; on yes, DeleteAndTell, then `deleted` once it went through.
void AskAndDelete(const Models::ActivityPtr& activity, std::function<void()> deleted);

}  // namespace KeltoProject::UiViews::Schedule
