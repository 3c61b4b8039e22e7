#pragma once

#include <functional>

namespace KeltoProject::UiViews::Schedule {

// Runs a store save. One that fails (a full disk) leaves the file as it was: the app goes on,
// logs it and tells the user with a toast. True when the save went through.
bool SavedOrTold(const std::function<void()>& save);

}  // namespace KeltoProject::UiViews::Schedule
