/*
 * Checks the router on each update until its conditions hold, then sends one wallpaper request and
 * stays idle from then on.
 */
#include "src/app/CompanionStart.h"

#include "src/core/NativeWrapper.h"
#include "src/core/router/ViewRouter.h"

namespace KeltoProject::App {

void CompanionStart::Update() {
    if (_asked || ViewRouter::IsFirst()) return;
    const auto* router = ViewRouter::GetInstance();
    if (!router || router->CurrentPageName != ViewPageEnum::Home || router->layer != 0) return;
    _asked = true;
    Commons::NativeWrapper::RequestLWPSsetting();
}

}  // namespace KeltoProject::App
