#pragma once

#include <functional>

namespace KeltoProject {

// The keys of an open dialog or menu, taken before the pages below it can see them: Esc runs
// `cancel`; otherwise Enter runs `confirm` (taken even when there is none).
void TakeDialogKeys(const std::function<void()>& confirm, const std::function<void()>& cancel);

}  // namespace KeltoProject
