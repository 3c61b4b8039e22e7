/*
 * Offers an open dialog the Back key first and Enter second, running at most one callback per
 * call.
 */
#include "src/views/pages/global/DialogKeys.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace KeltoProject {

void TakeDialogKeys(const std::function<void()>& confirm, const std::function<void()>& cancel) {
    auto* system = engine::ui::UiSystem::GetInstance();
    if (!system) return;
    auto& events = system->GetCanvas().Events();
    if (events.TakeKeyDown(engine::ui::Key::Back)) {
        if (cancel) cancel();
        return;
    }
    // TakeKeyDown stands first so that Enter is consumed even if confirm is empty.
    if (events.TakeKeyDown(engine::ui::Key::Enter) && confirm) confirm();
}

}  // namespace KeltoProject
