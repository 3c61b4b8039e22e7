/*
 * Passes a Back press seen in the UI events to the host, doing nothing without a UI system.
 */
#include "src/app/BackKeyGate.h"

#include "engine/host/DesktopHost.h"
#include "engine/ui/UiSystem.h"

namespace KeltoProject::App {

void BackKeyGate::Update() {
    auto* ui = engine::ui::UiSystem::GetInstance();
    if (ui && ui->GetCanvas().Events().GetKeyDown(engine::ui::Key::Back)) _host->ConsumeBackKey();
}

}  // namespace KeltoProject::App
